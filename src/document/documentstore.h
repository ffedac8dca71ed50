// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <optional>

namespace hx {

class ConfigDocument;
class PlacementDocument;
class RecentFiles;

// Creating, loading and saving the open placement file. Views and the other
// stores follow through the signals, connected in the order the steps need
// (catalogue, undo history, placement list).
class DocumentStore : public QObject
{
    Q_OBJECT
  public:
    DocumentStore(PlacementDocument& document, ConfigDocument& config, RecentFiles& recent,
                  QObject* parent = nullptr);

    PlacementDocument& document() { return m_document; }

    // False when nothing was saved: the file changed on disk since it was read
    // or saved here, and the user would not write over that.
    bool saveXML();
    void saveXMLAs(const QString& path);
    // The Save As dialog, shown again after a No to the overwrite question;
    // empty when it was cancelled.
    QString chooseSaveAsPath() const;
    static bool confirmOverwrite(const QString& path);
    // Yes to a close question: saves, and while that fails (each failure
    // shown) offers Save As, until a save succeeds or the dialog is cancelled.
    // False: nothing was saved, and the close must not go on.
    bool saveBeforeClosing();
    // The document's window closing: asks whether to save the open file first.
    // False when the save failed and no Save As took its place: the file, its
    // undo history and the window stay. Else the file closes too when
    // `closeFile` (a command that closes the window closes the file itself).
    bool closeAskingToSave(bool closeFile);
    void newXML(const QString& path);
    // False when the file is not well-formed: the message names the file and the
    // parser's position, and the open document and XMLPath stay as they were.
    bool loadXML(const QString& path);
    void closeXML();

    // Adds a BGLPath element for a placement file that has none yet.
    void registerBglPath(const QString& path);
    static QString bglPathFor(const QString& xmlPath);

  Q_SIGNALS:
    void created(const QString& path);
    void loaded(const QString& path); // the path in the form the caller passed it
    void closed();
    // Before every save: a view holding an edit not yet written puts it in the
    // document, so the file holds what the user sees.
    void aboutToSave();

  private:
    // What the current file was on disk when this editor last read or wrote
    // it; none when there was no file.
    struct DiskStamp
    {
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const DiskStamp&) const = default;
    };
    static std::optional<DiskStamp> stampOf(const QString& path);
    void noteOnDisk();
    bool confirmOverOtherChanges() const;

    PlacementDocument& m_document;
    ConfigDocument& m_config;
    RecentFiles& m_recent;
    std::optional<DiskStamp> m_onDisk;
};

QString xmlFileFilter();

} // namespace hx
