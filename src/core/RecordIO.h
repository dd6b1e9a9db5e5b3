#pragma once

#include "core/Currency.h"
#include "core/DateTime.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <type_traits>

namespace quaylo {

template <typename T>
concept Enumeration = std::is_enum_v<T>;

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
    void putBytes(qsizetype offset, QByteArrayView bytes);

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
    // size bytes from offset, those beyond the end as zero.
    QByteArray bytesAt(qsizetype offset, qsizetype size) const;

private:
    bool copyRaw(qsizetype offset, void *data, qsizetype size) const;
    QByteArrayView m_bytes;
};

// One description of a record's layout serves every direction. A function
//     template <typename Io, RecordOf<TMyRec> Record> void fields(Io &io, Record &r)
// next to the record names each field with its offset, its name and what kind of value it is:
//     io.field(offset, "name", r.X)        a Currency, bool, 32-bit integer or one-byte enumeration
//     io.date(offset, "name", r.X)         a moment, as TDateTime
//     io.duration(offset, "name", r.X)     a length of time, as TDateTime
//     io.text(offset, capacity, "name", r.X)    ShortString[capacity]
//     io.secret(offset, capacity, "name", r.X)  a ShortString that views never show
//     io.raw(offset, size, "name", r.X)    bytes kept as they came
// Walked by a RecordEncoder it stores a record's values, by a RecordDecoder it reads them back;
// the JSON views and the simulator's commands walk it too, so a field is written down once.
class RecordEncoder
{
public:
    explicit RecordEncoder(qsizetype size) : m_out(size) {}

    void field(qsizetype offset, const char *, Currency value) { m_out.putCurrency(offset, value); }
    void field(qsizetype offset, const char *, bool value) { m_out.putBool(offset, value); }
    void field(qsizetype offset, const char *, std::int32_t value) { m_out.putInt32(offset, value); }
    // An enumeration is one byte holding its ordinal.
    template <Enumeration Enum>
    void field(qsizetype offset, const char *, Enum value)
    {
        m_out.putByte(offset, static_cast<std::uint8_t>(value));
    }
    void date(qsizetype offset, const char *, TDateTime value) { m_out.putDouble(offset, value); }
    void duration(qsizetype offset, const char *, TDateTime value) { m_out.putDouble(offset, value); }
    void text(qsizetype offset, int capacity, const char *, const QString &value)
    {
        m_out.putShortString(offset, capacity, value);
    }
    void secret(qsizetype offset, int capacity, const char *name, const QString &value)
    {
        text(offset, capacity, name, value);
    }
    void raw(qsizetype offset, qsizetype size, const char *, const QByteArray &value)
    {
        m_out.putBytes(offset, value.first(std::min(size, value.size())));
    }

    const QByteArray &bytes() const { return m_out.bytes(); }

private:
    RecordWriter m_out;
};

class RecordDecoder
{
public:
    explicit RecordDecoder(QByteArrayView bytes) : m_in(bytes) {}

    void field(qsizetype offset, const char *, Currency &value) const { value = m_in.currencyAt(offset); }
    void field(qsizetype offset, const char *, bool &value) const { value = m_in.boolAt(offset); }
    void field(qsizetype offset, const char *, std::int32_t &value) const { value = m_in.int32At(offset); }
    template <Enumeration Enum>
    void field(qsizetype offset, const char *, Enum &value) const
    {
        value = static_cast<Enum>(m_in.byteAt(offset));
    }
    void date(qsizetype offset, const char *, TDateTime &value) const { value = m_in.doubleAt(offset); }
    void duration(qsizetype offset, const char *, TDateTime &value) const { value = m_in.doubleAt(offset); }
    void text(qsizetype offset, int capacity, const char *, QString &value) const
    {
        value = m_in.shortStringAt(offset, capacity);
    }
    void secret(qsizetype offset, int capacity, const char *name, QString &value) const
    {
        text(offset, capacity, name, value);
    }
    void raw(qsizetype offset, qsizetype size, const char *, QByteArray &value) const
    {
        value = m_in.bytesAt(offset, size);
    }

private:
    RecordReader m_in;
};

// Constrains a fields() description to one record type, const (encoding) or not (decoding):
//     template <typename Io, RecordOf<TMyRec> Record> void fields(Io &io, Record &r)
template <typename Self, typename Record>
concept RecordOf = std::same_as<std::remove_const_t<Self>, Record>;

// A fixed-layout record: its wire Size and a fields() description found next to its type.
template <typename Record>
concept WireRecord = requires(RecordEncoder &io, const Record &record)
{
    {
        Record::Size
        } -> std::convertible_to<qsizetype>;
    fields(io, record);
};

// A record's bytes: an all-zero buffer of Record::Size with the fields stored, texts cut to
// their capacity.
template <WireRecord Record>
QByteArray encodeRecord(const Record &record)
{
    RecordEncoder io(Record::Size);
    fields(io, record);
    return io.bytes();
}

// A record from the first Record::Size bytes; missing bytes read as zero, so any input is safe.
template <WireRecord Record>
Record decodeRecord(QByteArrayView bytes)
{
    RecordDecoder io(bytes.first(std::min(bytes.size(), Record::Size)));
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
