// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMdiSubWindow>

namespace hx {

class Session;
struct Windows;

// The document window: shown while a file is open, captioned with its path.
class PlacementListWindow : public QMdiSubWindow
{
    Q_OBJECT
public:
    explicit PlacementListWindow(Session& session, QWidget* parent = nullptr);

    void wire(const Windows& windows);

    // Shows the window over the document just created or loaded.
    void showDocument(const QString& caption);
    // Closing for a reason other than the window's own close control (a
    // command, the end of the program): the save question only.
    void closeForCommand();

    // Rows as the list shows them: row 0 is the heading, row r shows object r - 1.
    int selectedRow() const;
    void fillXMLList();
    void updateXMLList();
    void XMLListClick();
    void setProperty(int objectIndex, int propertyRow, const QString& value);
    void addNewObject(const QString& key, bool before, double latitude, double longitude);
    void UpdateObject(const QString& key);
    void switchRoofType();
    void moveUp();
    void moveDown();
    void removeObject();
    bool currentXMLIsLibraryObject() const;
    bool currentXMLIsEffect() const;
    QString currentXMLKind() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Session& m_session;
    bool m_closingForCommand = false;
};

} // namespace hx
