// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace hx {

// The messages of the offset server's WebSocket protocol that the link uses:
// JSON objects with a command and the name of a group of declared offsets,
// answered by objects that repeat both and carry success (and data on reads).

// An offset the link declares to the server, under a name of its own.
struct DeclaredOffset
{
    const char* name;
    int offset;
    int size;
};

inline constexpr char kSimLinkGroup[] = "halvoret";

std::span<const DeclaredOffset> declaredOffsets();
const DeclaredOffset* findDeclaredOffset(int offset, int size);

struct OffsetValue
{
    const DeclaredOffset* offset;
    qint64 value;
};

QByteArray declareRequest();
QByteArray readRequest();
QByteArray writeRequest(const std::vector<OffsetValue>& values);

// The answer to command: a JSON object naming command and group with success
// true. Anything else (bad JSON, missing or mistyped fields, a failure) gives nothing.
std::optional<QJsonObject> acceptAnswer(const QByteArray& message, const char* command);

// The raw value of an offset in the data of a read answer: a whole number
// that fits the offset's size (signed or unsigned); nothing otherwise.
std::optional<qint64> answerValue(const QJsonObject& answer, const DeclaredOffset& offset);

} // namespace hx
