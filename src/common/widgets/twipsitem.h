// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <QWidgetItem>

class QGridLayout;

namespace hx {

// Window sizes are given in twips, 1/1440 inch, at the screen's logical resolution.
int twipsToPixels(int twips);
QSize twipsToPixels(QSize twips);

// A control in a layout that never gets less room than its size in twips,
// nor less than its own text needs in the font it has now: a larger font
// grows the form instead of cutting the text.
class TwipsItem : public QWidgetItem
{
  public:
    TwipsItem(QWidget* widget, QSize twips);

    QSize minimumSize() const override;
    QSize sizeHint() const override;
    QSize maximumSize() const override;
    int heightForWidth(int width) const override;

  private:
    QSize m_twips;
};

// A grid layout over the whole form, its controls 120 twips in from the edges.
QGridLayout* formGrid(QWidget& form);

// Puts the widget into the grid as a TwipsItem.
void addAtLeast(QGridLayout& grid, QWidget* widget, QSize twips, int row, int column, int columnSpan = 1,
                Qt::Alignment alignment = {});

// Gives a form with a layout its inner size in twips, or the size its
// controls need where that is more (a larger font), and keeps it tall enough
// for its wrapped labels whatever width it is given.
void resizeToAtLeast(QWidget& form, QSize twips);

} // namespace hx
