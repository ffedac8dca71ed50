// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/widgets/twipsitem.h"

#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace hx {

int twipsToPixels(int twips)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return int(twips * dpi / 1440.0 + 0.5);
}

QSize twipsToPixels(QSize twips)
{
    return {twipsToPixels(twips.width()), twipsToPixels(twips.height())};
}

TwipsItem::TwipsItem(QWidget* widget, QSize twips) : QWidgetItem(widget), m_twips(twips) {}

// Converted on every call: the item outlives changes of the screen.
QSize TwipsItem::minimumSize() const
{
    return QWidgetItem::minimumSize().expandedTo(twipsToPixels(m_twips));
}

QSize TwipsItem::sizeHint() const
{
    return QWidgetItem::sizeHint().expandedTo(minimumSize());
}

QSize TwipsItem::maximumSize() const
{
    return QWidgetItem::maximumSize().expandedTo(minimumSize());
}

int TwipsItem::heightForWidth(int width) const
{
    const int height = QWidgetItem::heightForWidth(width);
    return height < 0 ? height : std::max(height, twipsToPixels(m_twips.height()));
}

QGridLayout* formGrid(QWidget& form)
{
    auto* grid = new QGridLayout(&form);
    const int margin = twipsToPixels(120);
    grid->setContentsMargins(margin, margin, margin, margin);
    return grid;
}

void addAtLeast(QGridLayout& grid, QWidget* widget, QSize twips, int row, int column, int columnSpan,
                Qt::Alignment alignment)
{
    auto* item = new TwipsItem(widget, twips);
    item->setAlignment(alignment);
    grid.addItem(item, row, column, 1, columnSpan, alignment);
}

namespace {
// A window's least size does not know that a wrapped label needs more lines
// when the window is narrower: the window grows back to the height its
// layout needs at the width it has.
class HeightForWidthFloor final : public QObject
{
  public:
    explicit HeightForWidthFloor(QWidget& form) : QObject(&form), m_form(form)
    {
        form.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QLayout* layout = m_form.layout();
        if (watched == &m_form && event->type() == QEvent::Resize && layout && layout->hasHeightForWidth()) {
            const int needed = layout->totalHeightForWidth(m_form.width());
            if (m_form.height() < needed)
                m_form.resize(m_form.width(), needed);
        }
        return false;
    }

  private:
    QWidget& m_form;
};
} // namespace

void resizeToAtLeast(QWidget& form, QSize twips)
{
    new HeightForWidthFloor(form);
    QSize size = twipsToPixels(twips).expandedTo(form.sizeHint());
    if (const QLayout* layout = form.layout(); layout && layout->hasHeightForWidth())
        size.setHeight(std::max(size.height(), layout->totalHeightForWidth(size.width())));
    form.resize(size);
}

} // namespace hx
