#pragma once

#include "core/Currency.h"
#include "core/DateTime.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <concepts>
#include <cstdint>
#include <type_traits>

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

// One description of a record's layout serves both directions. A function
//     template <typename Io, typename Record> void fields(Io &io, Record &record)
// names every field with its offset (io.field(offset, record.X), io.text(offset, capacity,
// record.Y)); walked by a RecordEncoder it stores a record's values, walked by a RecordDecoder
// it reads them back. encodeFields / decodeFields do the walking.
class RecordEncoder
{
public:
    explicit RecordEncoder(qsizetype size) : m_out(size) {}

    void field(qsizetype offset, double value) { m_out.putDouble(offset, value); }
    void field(qsizetype offset, Currency value) { m_out.putCurrency(offset, value); }
    void field(qsizetype offset, bool value) { m_out.putBool(offset, value); }
    void field(qsizetype offset, std::int32_t value) { m_out.putInt32(offset, value); }
    // An enumeration is one byte holding its ordinal.
    template <typename Enum>
        requires std::is_enum_v<Enum>
    void field(qsizetype offset, Enum value)
    {
        m_out.putByte(offset, static_cast<std::uint8_t>(value));
    }
    void text(qsizetype offset, int capacity, const QString &value) { m_out.putShortString(offset, capacity, value); }

    const QByteArray &bytes() const { return m_out.bytes(); }

private:
    RecordWriter m_out;
};

class RecordDecoder
{
public:
    explicit RecordDecoder(QByteArrayView bytes) : m_in(bytes) {}

    void field(qsizetype offset, double &value) const { value = m_in.doubleAt(offset); }
    void field(qsizetype offset, Currency &value) const { value = m_in.currencyAt(offset); }
    void field(qsizetype offset, bool &value) const { value = m_in.boolAt(offset); }
    void field(qsizetype offset, std::int32_t &value) const { value = m_in.int32At(offset); }
    template <typename Enum>
        requires std::is_enum_v<Enum>
    void field(qsizetype offset, Enum &value) const
    {
        value = static_cast<Enum>(m_in.byteAt(offset));
    }
    void text(qsizetype offset, int capacity, QString &value) const { value = m_in.shortStringAt(offset, capacity); }

private:
    RecordReader m_in;
};

// Constrains a fields() description to one record type, const (encoding) or not (decoding):
//     template <typename Io, RecordOf<TMyRec> Record> void fields(Io &io, Record &r)
template <typename Self, typename Record>
concept RecordOf = std::same_as<std::remove_const_t<Self>, Record>;

// A record's bytes (Record::Size of them) from its fields() description, found next to the
// record's type.
template <typename Record>
QByteArray encodeFields(const Record &record)
{
    RecordEncoder io(Record::Size);
    fields(io, record);
    return io.bytes();
}

template <typename Record>
Record decodeFields(QByteArrayView bytes)
{
    RecordDecoder io(bytes);
    Record record{};
    fields(io, record);
    return record;
}

// Size in bytes of a ShortString[capacity] field.
constexpr qsizetype shortStringSize(int capacity)
{
    return capacity + 1;
}

} // namespace quaylo
