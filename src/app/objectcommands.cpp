// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/objectcommands.h"

#include "app/session.h"
#include "catalogue/localmodels.h"
#include "common/errors.h"
#include "common/prompts.h"
#include "common/statuslog.h"
#include "document/objectfragment.h"
#include "document/objectkind.h"
#include "document/placementdocument.h"
#include "document/placementedits.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <numeric>

namespace hx {

namespace {
const QString kMainForm = QStringLiteral("MDIForm1");
const QString kXmlMime = QStringLiteral("application/xml");

// The clipboard commands' status texts, by the verb that names the command.
struct CountedText
{
    const char* verb;
    const char* one;
    const char* many;
};

constexpr CountedText kCountedTexts[] = {
    {"copied", QT_TRANSLATE_NOOP("hx::Objects", "1 object copied"),
     QT_TRANSLATE_NOOP("hx::Objects", "%1 objects copied")},
    {"cut", QT_TRANSLATE_NOOP("hx::Objects", "1 object cut"),
     QT_TRANSLATE_NOOP("hx::Objects", "%1 objects cut")},
    {"pasted", QT_TRANSLATE_NOOP("hx::Objects", "1 object pasted"),
     QT_TRANSLATE_NOOP("hx::Objects", "%1 objects pasted")},
    {"duplicated", QT_TRANSLATE_NOOP("hx::Objects", "1 object duplicated"),
     QT_TRANSLATE_NOOP("hx::Objects", "%1 objects duplicated")},
    {"moved", QT_TRANSLATE_NOOP("hx::Objects", "1 object moved"),
     QT_TRANSLATE_NOOP("hx::Objects", "%1 objects moved")},
};

QString counted(int count, const QString& verb)
{
    for (const CountedText& t : kCountedTexts)
        if (verb == QLatin1String(t.verb))
            return count == 1 ? QCoreApplication::translate("hx::Objects", t.one)
                              : QCoreApplication::translate("hx::Objects", t.many).arg(count);
    return count == 1 ? QStringLiteral("1 object %1").arg(verb)
                      : QStringLiteral("%1 objects %2").arg(count).arg(verb);
}

// The placement file form first: it says its own encoding.
ObjectFragment::Read readClipboard(const QMimeData* data)
{
    if (data && data->hasFormat(kXmlMime))
        return ObjectFragment::fromBytes(data->data(kXmlMime));
    if (data && data->hasText())
        return ObjectFragment::fromText(data->text());
    ObjectFragment::Read nothing;
    nothing.error = QCoreApplication::translate("hx::Objects", "the clipboard holds no text");
    return nothing;
}

// What came along besides the objects, for the status line.
QString pasteNotes(const PasteResult& result, int leftOut)
{
    QString notes;
    if (const auto added = result.declared.size(); added > 0)
        notes += added == 1
                     ? QCoreApplication::translate("hx::Objects", ", 1 local model added")
                     : QCoreApplication::translate("hx::Objects", ", %1 local models added").arg(added);
    if (result.renamed > 0)
        notes += QCoreApplication::translate(
                     "hx::Objects", " (%1 under a new GUID: the file holds another model under its own)")
                     .arg(result.renamed);
    if (leftOut > 0)
        notes +=
            leftOut == 1
                ? QCoreApplication::translate("hx::Objects", "; 1 other element left out")
                : QCoreApplication::translate("hx::Objects", "; %1 other elements left out").arg(leftOut);
    return notes;
}

QString instancesText(int count)
{
    return count == 1 ? QCoreApplication::translate("hx::Objects", "1 instance")
                      : QCoreApplication::translate("hx::Objects", "%1 instances").arg(count);
}
} // namespace

ObjectCommands::ObjectCommands(Session& session) : m_session(session) {}

bool ObjectCommands::addObject(const QString& key, bool before, double latitude, double longitude)
{
    const int current = m_session.selection.current();
    const NewObjectPlace place{latitude, longitude, m_session.sim().readSimHeading()};
    const EditResult added =
        m_session.editor.addNewObject(key, before && current >= 0 ? current : kAtEnd, place);
    if (added)
        m_session.selection.setCurrent(added.index);
    return added.done();
}

bool ObjectCommands::addChosen(bool before)
{
    const Catalogue& catalogue = m_session.catalogue;
    const QString key = m_session.chosenEntry;
    // The root and the categories are no objects, although an entry may still
    // be enabled from the entry chosen before.
    if (!m_session.document.isOpen() || !(catalogue.isPlaceable(key) || catalogue.isMisc(key)))
        return false;
    const double latitude = m_session.sim().readSimLatitude();
    const double longitude = m_session.sim().readSimLongitude();
    if (!addObject(key, before, latitude, longitude))
        return false;
    logStatus(QCoreApplication::translate("hx::Objects", "%1 added").arg(catalogue.model().text(key)));
    return true;
}

void ObjectCommands::updateChosen()
{
    const Catalogue& catalogue = m_session.catalogue;
    const QString key = m_session.chosenEntry;
    const ObjectKind kind = objectKind(m_session.currentObject());
    if (!(catalogue.isLibraryObject(key) && kind == ObjectKind::LibraryObject) &&
        !(catalogue.isEffect(key) && kind == ObjectKind::Effect))
        return;
    std::vector<int> matching;
    for (int i : m_session.selection.selected()) {
        if (objectKind(m_session.document.object(i)) == kind)
            matching.push_back(i);
    }
    const size_t count = matching.size();
    if (m_session.editor.retargetObjects(std::move(matching), key) && count > 1)
        logStatus(QCoreApplication::translate("hx::Objects", "%1 objects updated").arg(count));
}

void ObjectCommands::removeSelected()
{
    const std::vector<int> set = m_session.selection.selected();
    if (set.empty())
        return;
    if (set.size() > 1) {
        // Counted as the clipboard commands count: with the objects they held.
        if (const EditResult removed = m_session.editor.removeObjects(set))
            logStatus(QCoreApplication::translate("hx::Objects", "%1 objects removed").arg(removed.objects));
        return;
    }
    // The catalogue shows the current object, so its entry names the object.
    const QString key = m_session.chosenEntry;
    const QString name = m_session.catalogue.model().text(key);
    if (m_session.editor.removeObject(set.front()) && !key.isEmpty())
        logStatus(QCoreApplication::translate("hx::Objects", "Object %1 removed").arg(name));
}

void ObjectCommands::moveSelected(bool upwards)
{
    const int current = m_session.selection.current();
    if (current < 0)
        return;
    const std::vector<int> set = m_session.selection.selected();
    if (set.size() > 1) {
        moveBlock(set, upwards);
        return;
    }
    PlacementEditor& editor = m_session.editor;
    const EditResult moved = upwards ? editor.moveUp(current) : editor.moveDown(current);
    if (moved.status == EditStatus::Nothing)
        logStatus(upwards ? QCoreApplication::translate("hx::Objects",
                                                        "Not moved: no object above it in the same element")
                          : QCoreApplication::translate("hx::Objects",
                                                        "Not moved: no object below it in the same element"));
    if (moved)
        m_session.selection.setCurrent(moved.index);
}

// The selection stays on the moved objects: it rides along with plain
// exchanges, and after a move the views could only follow as a reset (objects
// holding others) it is set again from the nodes. The status line counts
// those that moved.
void ObjectCommands::moveBlock(const std::vector<int>& set, bool upwards)
{
    const PlacementDocument& document = m_session.document;
    std::vector<pugi::xml_node> nodes;
    for (int i : set)
        nodes.push_back(document.object(i));
    ObjectSelection& selection = m_session.selection;
    const pugi::xml_node current = document.object(selection.current());
    PlacementEditor& editor = m_session.editor;
    // One exchange per moved object: the views hear of the selection once.
    selection.beginBatch();
    const auto told = qScopeGuard([&selection] { selection.endBatch(); });
    if (!(upwards ? editor.moveObjectsUp(set) : editor.moveObjectsDown(set))) {
        logStatus(upwards ? QCoreApplication::translate("hx::Objects",
                                                        "Not moved: no object above them in the same element")
                          : QCoreApplication::translate(
                                "hx::Objects", "Not moved: no object below them in the same element"));
        return;
    }
    std::vector<int> now;
    int count = 0;
    for (size_t k = 0; k < set.size(); ++k) {
        now.push_back(document.indexOf(nodes[k]));
        count += now.back() != set[k];
    }
    selection.setSelection(std::move(now), current ? document.indexOf(current) : -1);
    logStatus(counted(count, QStringLiteral("moved")));
}

void ObjectCommands::undo()
{
    m_session.editor.undo();
}

bool ObjectCommands::copySelected()
{
    return copyToClipboard() > 0;
}

// Counted as a paste of them counts: with the objects they hold.
int ObjectCommands::copyToClipboard()
{
    const std::vector<int>& set = m_session.selection.selected();
    const ObjectFragment fragment = ObjectFragment::ofObjects(m_session.document, set);
    if (fragment.isEmpty())
        return 0;
    auto data = std::make_unique<QMimeData>();
    data->setText(fragment.text());
    data->setData(kXmlMime, fragment.wholeFile(m_session.document.root()));
    m_session.clipboard().setMimeData(std::move(data));
    const int count = fragment.objectCount();
    logStatus(counted(count, QStringLiteral("copied")));
    return count;
}

bool ObjectCommands::cutSelected()
{
    const std::vector<int> set = m_session.selection.selected();
    const int count = copyToClipboard();
    if (count == 0 || !m_session.editor.removeObjects(set))
        return false;
    logStatus(counted(count, QStringLiteral("cut")));
    return true;
}

bool ObjectCommands::paste()
{
    return pasteClipboard({m_session.selection.current()});
}

bool ObjectCommands::pasteAtAircraft()
{
    if (!m_session.simLinkUp) {
        logStatus(QCoreApplication::translate("hx::Objects", "Nothing pasted: the simulator link is down"));
        return false;
    }
    // A server that stopped answering would put the objects at 0, 0.
    const std::optional<SimLatLon> aircraft = m_session.sim().readSimPosition();
    if (!aircraft) {
        logStatus(QCoreApplication::translate("hx::Objects", "Nothing pasted: the simulator did not answer"));
        return false;
    }
    return pasteAt(aircraft->latitude, aircraft->longitude);
}

bool ObjectCommands::pasteAt(double latitude, double longitude)
{
    return pasteClipboard({m_session.selection.current(), true, latitude, longitude});
}

bool ObjectCommands::duplicateSelected()
{
    const ObjectFragment fragment =
        ObjectFragment::ofObjects(m_session.document, m_session.selection.selected());
    return !fragment.isEmpty() &&
           pasteFragment(fragment, {m_session.selection.current()}, QStringLiteral("duplicated"));
}

bool ObjectCommands::pasteClipboard(PasteTarget target)
{
    if (!m_session.document.isOpen())
        return false;
    const ObjectFragment::Read read = readClipboard(m_session.clipboard().mimeData());
    if (!read.ok()) {
        logStatus(QCoreApplication::translate("hx::Objects", "Nothing pasted: %1").arg(read.error));
        return false;
    }
    if (read.fragment.isEmpty()) {
        logStatus(QCoreApplication::translate("hx::Objects",
                                              "Nothing pasted: the clipboard holds no SceneryObject"));
        return false;
    }
    return pasteFragment(read.fragment, target, QStringLiteral("pasted"), read.leftOut);
}

bool ObjectCommands::pasteFragment(const ObjectFragment& fragment, const PasteTarget& target,
                                   const QString& verb, int leftOut)
{
    const PasteResult result = m_session.editor.pasteObjects(fragment, target, [] { return newGUID(); });
    if (!result.edit)
        return false;
    for (const auto& [name, sourceFile] : result.declared)
        m_session.catalogue.addLocalModel(name, sourceFile);
    std::vector<int> pasted(std::size_t(result.objects));
    std::iota(pasted.begin(), pasted.end(), result.edit.index);
    m_session.selection.setSelection(std::move(pasted), result.edit.index);
    logStatus(counted(result.objects, verb) + pasteNotes(result, leftOut));
    return true;
}

int ObjectCommands::findText(const QString& text)
{
    ObjectFinder& finder = m_session.finder;
    const int count = int(finder.find(text).size());
    const FindStep hit = finder.atOrAfter(std::max(0, m_session.selection.current()));
    if (hit.index >= 0 && hit.index != m_session.selection.current())
        m_session.selection.setCurrent(hit.index);
    return count;
}

bool ObjectCommands::findNext(bool backwards)
{
    ObjectFinder& finder = m_session.finder;
    if (finder.text().isEmpty() || !m_session.document.isOpen())
        return false;
    const FindStep hit = finder.step(m_session.selection.current(), backwards);
    if (hit.index < 0) {
        logStatus(QCoreApplication::translate("hx::Objects", "No object holds \"%1\"").arg(finder.text()));
        return false;
    }
    m_session.selection.setCurrent(hit.index);
    const QString where = QCoreApplication::translate("hx::Objects", "Match %1 of %2")
                              .arg(hit.position)
                              .arg(finder.matches().size());
    if (!hit.wrapped)
        logStatus(where);
    else if (backwards)
        logStatus(QCoreApplication::translate("hx::Objects",
                                              "Passed the top of the list, went on from the bottom: %1")
                      .arg(where));
    else
        logStatus(
            QCoreApplication::translate("hx::Objects", "Passed the end of the list, went on from the top: %1")
                .arg(where));
    return true;
}

bool ObjectCommands::selectAllMatches()
{
    ObjectFinder& finder = m_session.finder;
    if (finder.text().isEmpty() || !m_session.document.isOpen())
        return false;
    std::vector<int> all = finder.matches();
    if (all.empty()) {
        logStatus(QCoreApplication::translate("hx::Objects", "No object holds \"%1\"").arg(finder.text()));
        return false;
    }
    const size_t count = all.size();
    const int current = m_session.selection.current();
    const bool keep = std::binary_search(all.begin(), all.end(), current);
    m_session.selection.setSelection(std::move(all), keep ? current : -1);
    const QString objects = count == 1 ? QCoreApplication::translate("hx::Objects", "1 object")
                                       : QCoreApplication::translate("hx::Objects", "%1 objects").arg(count);
    logStatus(
        QCoreApplication::translate("hx::Objects", "Selected %1 holding \"%2\"").arg(objects, finder.text()));
    return true;
}

QString ObjectCommands::matchSummary()
{
    ObjectFinder& finder = m_session.finder;
    if (finder.text().isEmpty() || !m_session.document.isOpen())
        return {};
    const size_t count = finder.matches().size();
    if (count == 0)
        return QCoreApplication::translate("hx::Objects", "No matches");
    return count == 1 ? QCoreApplication::translate("hx::Objects", "1 match")
                      : QCoreApplication::translate("hx::Objects", "%1 matches").arg(count);
}

std::vector<int> ObjectCommands::instancesOfCurrent() const
{
    const pugi::xml_node current = m_session.currentObject();
    const QString key = catalogueFocus(current).key;
    std::vector<int> out;
    if (key.isEmpty())
        return out;
    const ObjectKind kind = objectKind(current);
    const std::vector<pugi::xml_node>& objects = m_session.document.objects();
    for (size_t i = 0; i < objects.size(); ++i) {
        if (objectKind(objects[i]) == kind && catalogueFocus(objects[i]).key == key)
            out.push_back(int(i));
    }
    return out;
}

bool ObjectCommands::canReplaceAllInstances() const
{
    const Catalogue& catalogue = m_session.catalogue;
    const QString& chosen = m_session.chosenEntry;
    const pugi::xml_node current = m_session.currentObject();
    const ObjectKind kind = objectKind(current);
    const bool sameKind = (kind == ObjectKind::LibraryObject && catalogue.isLibraryObject(chosen)) ||
                          (kind == ObjectKind::Effect && catalogue.isEffect(chosen));
    return sameKind && catalogueFocus(current).key != chosen;
}

int ObjectCommands::replaceAllInstances()
{
    if (!canReplaceAllInstances())
        return 0;
    const Catalogue& catalogue = m_session.catalogue;
    const QString from = catalogue.getObjectName(catalogueFocus(m_session.currentObject()).key);
    const QString to = catalogue.model().text(m_session.chosenEntry);
    std::vector<int> instances = instancesOfCurrent();
    const int count = int(instances.size());
    const QString counted = instancesText(count);
    const Message question = Message::yesNo(
        QCoreApplication::translate("hx::Objects", "Replace %1 of %2 by %3?").arg(counted, from, to));
    if (prompts().message(question) != Answer::Yes)
        return 0;
    if (!m_session.editor.retargetObjects(std::move(instances), m_session.chosenEntry))
        return 0;
    logStatus(QCoreApplication::translate("hx::Objects", "%1 of %2 replaced by %3").arg(counted, from, to));
    return count;
}

bool ObjectCommands::canSelectAllInstances() const
{
    return !catalogueFocus(m_session.currentObject()).key.isEmpty();
}

int ObjectCommands::selectAllInstances()
{
    std::vector<int> instances = instancesOfCurrent();
    if (instances.empty())
        return 0;
    const int count = int(instances.size());
    const QString name = m_session.catalogue.getObjectName(catalogueFocus(m_session.currentObject()).key);
    m_session.selection.setSelection(std::move(instances), m_session.selection.current());
    logStatus(
        QCoreApplication::translate("hx::Objects", "%1 of %2 selected").arg(instancesText(count), name));
    return count;
}

void ObjectCommands::mAddNewBefore_Click()
{
    runTrapped(QStringLiteral("mAddNewBefore_Click"), kMainForm, [this] { addChosen(true); });
}

void ObjectCommands::mAddNewEnd_Click()
{
    runTrapped(QStringLiteral("mAddNewEnd_Click"), kMainForm, [this] { addChosen(false); });
}

void ObjectCommands::mUpdateObject_Click()
{
    runTrapped(QStringLiteral("mUpdateObject_Click"), kMainForm, [this] { updateChosen(); });
}

void ObjectCommands::mRemoveObject_Click()
{
    runTrapped(QStringLiteral("mRemoveObject_Click"), kMainForm, [this] { removeSelected(); });
}

void ObjectCommands::mMoveUp_Click()
{
    runReported([this] { moveSelected(true); });
}

void ObjectCommands::mMoveDown_Click()
{
    runReported([this] { moveSelected(false); });
}

void ObjectCommands::mUndo_Click()
{
    runReported([this] { undo(); });
}

void ObjectCommands::mCut_Click()
{
    runReported([this] { cutSelected(); });
}

void ObjectCommands::mCopy_Click()
{
    runReported([this] { copySelected(); });
}

void ObjectCommands::mPaste_Click()
{
    runReported([this] { paste(); });
}

void ObjectCommands::mPasteAtAircraft_Click()
{
    runReported([this] { pasteAtAircraft(); });
}

void ObjectCommands::mDuplicate_Click()
{
    runReported([this] { duplicateSelected(); });
}

void ObjectCommands::mFindNext_Click()
{
    runReported([this] { findNext(false); });
}

void ObjectCommands::mFindPrevious_Click()
{
    runReported([this] { findNext(true); });
}

void ObjectCommands::mReplaceAll_Click()
{
    runReported([this] { replaceAllInstances(); });
}

void ObjectCommands::mSelectInstances_Click()
{
    runReported([this] { selectAllInstances(); });
}

} // namespace hx
