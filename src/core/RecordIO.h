#pragma once

#include "core/Currency.h"
#include "core/DateTime.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

namespace quaylo {

// Writes the fields of a fixed-layout little-endian record into a zero-filled buffer of the
// record's size. Writes that would pass the end are ignored, so a wrong offset never overruns.
class RecordWriter
{
public:
    explicit RecordWriter(qsizetype size) : m_bytes(size, '\0') {}

    void putByte(qsizetype offset, std::uint8_t value);
    void putBool(qsizetype offset, bool value) { putByte(offset, value ? 1 : 0); }
    void putInt32(qsizetype offset, std::int32_t value);
    void putInt64(qsizetype offset, std::int64_t value);
    void putDouble(qsizetype offset, double value);
    void putCurrency(qsizetype offset, Currency value) { putInt64(offset, value.raw()); }
    // ShortString[capacity]: a length byte, then the Windows-1252 text cut to capacity characters.
    void putShortString(qsizetype offset, int capacity, QStringView text);

    const QByteArray &bytes() const { return m_bytes; }

private:
    void putRaw(qsizetype offset, const void *data, qsizetype size);
    QByteArray m_bytes;
};

// Reads the fields of a fixed-layout record from bytes that are at least the record's size
// (callers check the size first); a field beyond the end reads as zero.
class RecordReader
{
public:
    explicit RecordReader(QByteArrayView bytes) : m_bytes(bytes) {}
    // The reader only views its bytes: a temporary would be gone before the first read.
    explicit RecordReader(QByteArray &&) = delete;

    std::uint8_t byteAt(qsizetype offset) const;
    bool boolAt(qsizetype offset) const { return byteAt(offset) != 0; }
    std::int32_t int32At(qsizetype offset) const;
    std::int64_t int64At(qsizetype offset) const;
    double doubleAt(qsizetype offset) const;
    Currency currencyAt(qsizetype offset) const { return Currency::fromRaw(int64At(offset)); }
    // A length byte above the capacity reads only up to the capacity.
    QString shortStringAt(qsizetype offset, int capacity) const;

private:
    bool copyRaw(qsizetype offset, void *data, qsizetype size) const;
    QByteArrayView m_bytes;
};

// Size in bytes of a ShortString[capacity] field.
constexpr qsizetype shortStringSize(int capacity)
{
    return capacity + 1;
}

} // namespace quaylo
