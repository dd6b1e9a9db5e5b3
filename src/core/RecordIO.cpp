#include "core/RecordIO.h"

#include "core/Windows1252.h"

#include <QtEndian>

#include <cstring>

namespace quaylo {

void RecordWriter::putRaw(qsizetype offset, const void *data, qsizetype size)
{
    if (offset < 0 || size < 0 || offset + size > m_bytes.size())
        return;
    std::memcpy(m_bytes.data() + offset, data, static_cast<std::size_t>(size));
}

void RecordWriter::putByte(qsizetype offset, std::uint8_t value)
{
    putRaw(offset, &value, 1);
}

void RecordWriter::putInt32(qsizetype offset, std::int32_t value)
{
    const auto le = qToLittleEndian(value);
    putRaw(offset, &le, sizeof le);
}

void RecordWriter::putInt64(qsizetype offset, std::int64_t value)
{
    const auto le = qToLittleEndian(value);
    putRaw(offset, &le, sizeof le);
}

void RecordWriter::putDouble(qsizetype offset, double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const auto le = qToLittleEndian(bits);
    putRaw(offset, &le, sizeof le);
}

void RecordWriter::putShortString(qsizetype offset, int capacity, QStringView text)
{
    // Cut after the conversion: the capacity counts the characters that leave the terminal.
    const QByteArray encoded = toWindows1252(text).left(capacity);
    putByte(offset, static_cast<std::uint8_t>(encoded.size()));
    putRaw(offset + 1, encoded.constData(), encoded.size());
}

void RecordWriter::putBytes(qsizetype offset, QByteArrayView bytes)
{
    putRaw(offset, bytes.data(), bytes.size());
}

bool RecordReader::copyRaw(qsizetype offset, void *data, qsizetype size) const
{
    if (offset < 0 || size < 0 || offset + size > m_bytes.size()) {
        std::memset(data, 0, static_cast<std::size_t>(size));
        return false;
    }
    std::memcpy(data, m_bytes.data() + offset, static_cast<std::size_t>(size));
    return true;
}

std::uint8_t RecordReader::byteAt(qsizetype offset) const
{
    std::uint8_t value;
    copyRaw(offset, &value, 1);
    return value;
}

std::int32_t RecordReader::int32At(qsizetype offset) const
{
    std::int32_t value;
    copyRaw(offset, &value, sizeof value);
    return qFromLittleEndian(value);
}

std::int64_t RecordReader::int64At(qsizetype offset) const
{
    std::int64_t value;
    copyRaw(offset, &value, sizeof value);
    return qFromLittleEndian(value);
}

double RecordReader::doubleAt(qsizetype offset) const
{
    std::uint64_t bits;
    copyRaw(offset, &bits, sizeof bits);
    bits = qFromLittleEndian(bits);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

QString RecordReader::shortStringAt(qsizetype offset, int capacity) const
{
    const qsizetype length = std::min<qsizetype>(byteAt(offset), capacity);
    const qsizetype start = offset + 1;
    if (offset < 0 || start >= m_bytes.size())
        return {};
    return fromWindows1252(m_bytes.sliced(start, std::min(length, m_bytes.size() - start)));
}

QByteArray RecordReader::bytesAt(qsizetype offset, qsizetype size) const
{
    QByteArray bytes(std::max<qsizetype>(size, 0), '\0');
    if (offset >= 0 && offset < m_bytes.size()) {
        const QByteArrayView present = m_bytes.sliced(offset, std::min(bytes.size(), m_bytes.size() - offset));
        bytes.replace(0, present.size(), present);
    }
    return bytes;
}

} // namespace quaylo
