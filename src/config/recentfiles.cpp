// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/recentfiles.h"

#include "config/configdocument.h"

#include <string>

namespace hx {

namespace {
// The last occurrence counts when a path stands more than once.
qsizetype findEntry(const std::vector<pugi::xml_node>& nodes, const QString& lower)
{
    for (qsizetype i = qsizetype(nodes.size()) - 1; i >= 0; --i) {
        if (nodeText(nodes[size_t(i)]) == lower)
            return i;
    }
    return -1;
}

// Text on both sides of a removed entry is one text in the saved file: it
// becomes one here too, so that what the list shows is what the next start reads.
void removeEntry(const pugi::xml_node& entry)
{
    pugi::xml_node before = entry.previous_sibling();
    const pugi::xml_node after = entry.next_sibling();
    entry.parent().remove_child(entry);
    if (before.type() == pugi::node_pcdata && after.type() == pugi::node_pcdata) {
        before.set_value((std::string(before.value()) + after.value()).c_str());
        before.parent().remove_child(after);
    }
}
} // namespace

RecentFiles::RecentFiles(ConfigDocument& config, QObject* parent) : QObject(parent), m_config(config) {}

void RecentFiles::keepFirstEntries(ConfigDocument& config)
{
    const std::vector<pugi::xml_node> nodes = config.elements("LastFile");
    // From the last: a hand-edited entry may hold others, which go with it,
    // and those come after it in document order.
    for (size_t i = nodes.size(); i > size_t(kMaxEntries); --i)
        removeEntry(nodes[i - 1]);
}

QStringList RecentFiles::entries() const
{
    QStringList list;
    for (const pugi::xml_node& n : m_config.elements("LastFile"))
        list << nodeText(n);
    return list;
}

void RecentFiles::addLastFile(const QString& path)
{
    const QString lower = path.toLower();
    std::vector<pugi::xml_node> nodes = m_config.elements("LastFile");
    qsizetype from = findEntry(nodes, lower);
    if (from < 0) {
        if (nodes.size() < size_t(kMaxEntries))
            nodes.push_back(m_config.append("LastFile"));
        from = qsizetype(nodes.size()) - 1;
    }
    for (qsizetype k = from; k >= 1; --k)
        setNodeText(nodes[size_t(k)], nodeText(nodes[size_t(k - 1)]));
    setNodeText(nodes[0], lower);
    Q_EMIT changed();
}

void RecentFiles::removeLastFile(const QString& path)
{
    const QString lower = path.toLower();
    std::vector<pugi::xml_node> nodes = m_config.elements("LastFile");
    const qsizetype at = findEntry(nodes, lower);
    if (at < 0) {
        Q_EMIT changed();
        return;
    }
    for (qsizetype k = at; k + 1 < qsizetype(nodes.size()); ++k)
        setNodeText(nodes[size_t(k)], nodeText(nodes[size_t(k + 1)]));
    pugi::xml_node last = nodes.back();
    last.parent().remove_child(last);
    Q_EMIT changed();
}

} // namespace hx
