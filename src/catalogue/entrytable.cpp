// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/entrytable.h"

#include <QByteArrayView>

namespace hx {

void EntryTable::reserve(std::size_t entries, std::size_t bytes)
{
    m_entries.reserve(entries);
    m_bytes.reserve(bytes);
    m_index.reserve(entries);
}

namespace {
bool isAscii(std::string_view bytes)
{
    unsigned char any = 0;
    for (const char c : bytes)
        any |= static_cast<unsigned char>(c);
    return any < 0x80;
}
} // namespace

std::uint32_t EntryTable::store(std::string_view bytes)
{
    const std::uint32_t at = std::uint32_t(m_bytes.size());
    if (isAscii(bytes) || QByteArrayView(bytes.data(), qsizetype(bytes.size())).isValidUtf8()) {
        m_bytes.append(bytes);
    } else {
        const QByteArray read = QString::fromUtf8(bytes.data(), qsizetype(bytes.size())).toUtf8();
        m_bytes.append(read.constData(), std::size_t(read.size()));
    }
    return at;
}

void EntryTable::append(std::string_view key, std::string_view text)
{
    Entry e{};
    e.key = store(key);
    e.keyLength = std::uint32_t(m_bytes.size()) - e.key;
    e.text = store(text);
    e.textLength = std::uint32_t(m_bytes.size()) - e.text;
    const std::string_view stored = view(e.key, e.keyLength);
    e.hash = KeyIndex::hashOf(stored);
    e.first = m_index.insert(stored, e.hash, std::uint32_t(m_entries.size()),
                             [this](std::uint32_t i) { return this->key(i); });
    m_entries.push_back(e);
}

CatalogueEntry EntryTable::entry(std::size_t i) const
{
    const auto q = [](std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); };
    return {q(key(i)), q(text(i))};
}

bool EntryTable::operator==(const EntryTable& other) const
{
    if (size() != other.size())
        return false;
    for (std::size_t i = 0; i < size(); ++i)
        if (key(i) != other.key(i) || text(i) != other.text(i))
            return false;
    return true;
}

} // namespace hx
