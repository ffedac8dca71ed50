// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;

namespace hx {

// Shown while the main window starts; a click or a key closes it.
class SplashWindow : public QWidget
{
    Q_OBJECT
  public:
    explicit SplashWindow(QWidget* parent = nullptr);
    void setSplashText(const QString& text);
    static QString versionText();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QLabel* m_warning;
};

} // namespace hx
