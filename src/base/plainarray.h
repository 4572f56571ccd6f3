#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

namespace PlainStorage {

// Resizes a block of `oldCapacity` bytes holding `used` bytes to `newCapacity` bytes (0 frees it)
// and returns it. A large block is its own memory mapping, grown and shrunk by remapping its pages:
// growing never holds the old and the new block at once, and freeing gives the pages back at once.
void *resize(void *data, size_t oldCapacity, size_t newCapacity, size_t used);

// The capacity actually given for a wish of `bytes` (large blocks take whole pages).
size_t roundedCapacity(size_t bytes);

} // namespace PlainStorage

// A growable array of plain values (copied as bytes, zero meaning the default), for long lists:
// it grows by half its size, a large one without copying, and can give back what it does not use.
template <class T>
class PlainArray
{
    static_assert(std::is_trivially_copyable_v<T>);

public:
    PlainArray() = default;
    PlainArray(const PlainArray &other) { append(other.m_data, other.m_size); }
    PlainArray(PlainArray &&other) noexcept { swap(other); }
    PlainArray &operator=(PlainArray other) noexcept
    {
        swap(other);
        return *this;
    }
    ~PlainArray() { setCapacity(0); }

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const T *data() const { return m_data; }
    T *data() { return m_data; }
    T &operator[](size_t i) { return m_data[i]; }
    const T &operator[](size_t i) const { return m_data[i]; }
    T &back() { return m_data[m_size - 1]; }

    void push_back(const T &value)
    {
        if (m_size == m_capacity)
            grow(m_size + 1);
        m_data[m_size++] = value;
    }
    void append(const T *values, size_t count)
    {
        if (count == 0)
            return;
        if (m_size + count > m_capacity)
            grow(m_size + count);
        std::memcpy(static_cast<void *>(m_data + m_size), values, count * sizeof(T));
        m_size += count;
    }
    // Grows to `count` values, the new ones zero.
    void resize(size_t count)
    {
        if (count > m_capacity)
            grow(count);
        if (count > m_size)
            std::memset(static_cast<void *>(m_data + m_size), 0, (count - m_size) * sizeof(T));
        m_size = count;
    }
    void insert(size_t at, const T &value)
    {
        push_back(value);
        std::memmove(static_cast<void *>(m_data + at + 1), m_data + at, (m_size - 1 - at) * sizeof(T));
        m_data[at] = value;
    }
    void erase(size_t at)
    {
        std::memmove(static_cast<void *>(m_data + at), m_data + at + 1, (m_size - 1 - at) * sizeof(T));
        --m_size;
    }
    void reserve(size_t capacity)
    {
        if (capacity > m_capacity)
            setCapacity(capacity);
    }
    // Gives back the room beyond the values.
    void squeeze()
    {
        if (m_capacity > m_size)
            setCapacity(m_size);
    }

private:
    void swap(PlainArray &other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
        std::swap(m_capacityBytes, other.m_capacityBytes);
    }
    void grow(size_t needed) { setCapacity(std::max(needed, m_capacity + m_capacity / 2 + 256 / sizeof(T) + 1)); }
    void setCapacity(size_t capacity)
    {
        const size_t bytes = capacity == 0 ? 0 : PlainStorage::roundedCapacity(capacity * sizeof(T));
        m_data = static_cast<T *>(PlainStorage::resize(m_data, m_capacityBytes, bytes, m_size * sizeof(T)));
        m_capacityBytes = bytes;
        m_capacity = bytes / sizeof(T);
        m_size = std::min(m_size, m_capacity);
    }

    T *m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
    size_t m_capacityBytes = 0; // as allocated: a mapping's length in whole pages
};
