/*
 * Walks a value by its compile-time type and appends its compact JSON text to one buffer. `Write`
 * picks the branch and recurses through records, elements and entries, while the leaf writers end
 * in `Put` or `MakeRoom`. Records reached through a `std::shared_ptr` are remembered by address in
 * `shared`, so that meeting one again gives a reference instead of a copy. A writer holds the
 * state of a single text: write the value, then call `Finish` on the writer as an rvalue.
 */
#pragma once

#include "backend/detail/Shapes.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <typeinfo>

namespace Json::Detail {

/// Writes one text in the compact form.
class Writer {
public:
    template <class T>
    void Write(const T& value) {
        if constexpr (std::same_as<T, bool>) {
            value ? Put("true") : Put("false");
        } else if constexpr (Integer<T>) {
            WriteInteger(value);
        } else if constexpr (std::floating_point<T>) {
            WriteReal(value);
        } else if constexpr (std::same_as<T, std::string>) {
            WriteString(value);
        } else if constexpr (Enumeration<T>) {
            WriteEnumerator(Enumerators<T>, static_cast<int>(value), typeid(T));
        } else if constexpr (IsA<T, std::optional>) {
            value ? Write(*value) : Put("null");
        } else if constexpr (IsA<T, std::shared_ptr>) {
            value ? WriteShared(*value) : Put("null");
        } else if constexpr (Resizable<T> || IsStdArray<T>) {
            WriteElements(value);
        } else if constexpr (TextMap<T>) {
            WriteEntries(value);
        } else {
            // Unsigned integers also end here and do not compile, since `Integer` takes signed
            // types only.
            static_assert(Record<T>, "describe the type with BOOST_DESCRIBE_STRUCT or BOOST_DESCRIBE_ENUM");
            WriteRecord(value);
        }
    }

    /// The text, with an "$id" on every record that was met again.
    std::string Finish() &&;

private:
    struct SharedRecord {
        int Number;
        /// Where its closing brace stands, once it has been written.
        std::size_t End = 0;
        bool IsMetAgain = false;
    };

    template <class T>
    void WriteRecord(const T& record) {
        if constexpr (!ValueRecord<T>) {
            // Numbers count opened containers, whether or not an id is ever written for them: in a
            // record that holds a vector and then a shared record, these get 0, 1 and 2. A value
            // record takes none.
            ++nextNumber;
        }
        Put("{");
        ForEachField(record, [&](std::string_view name, const auto& field) {
            Put("\"");
            Put(name);
            Put("\":");
            Write(field);
            Put(",");
        });
        Close("}");
    }

    template <class T>
    void WriteShared(const T& target) {
        if constexpr (!Record<T> || ValueRecord<T>) {
            // Value records and targets that are not records are written in full each time, with
            // no identity kept.
            Write(target);
        } else if (const auto [met, isFirst] = shared.try_emplace(&target, SharedRecord{nextNumber}); isFirst) {
            WriteRecord(target);
            met->second.End = length - 1;
        } else {
            WriteReference(met->second);
        }
    }

    template <class T>
    void WriteElements(const T& elements) {
        if constexpr (IsA<T, std::vector>) {
            ++nextNumber;
        }
        Put("[");
        // The element type is named, not deduced, so that the proxies of a `std::vector<bool>`
        // become plain `bool` values for `Write`.
        for (const typename T::value_type& element : elements) {
            Write(element);
            Put(",");
        }
        Close("]");
    }

    template <class T>
    void WriteEntries(const T& entries) {
        ++nextNumber;
        Put("{");
        for (const auto& [key, value] : entries) {
            WriteString(key);
            Put(":");
            Write(value);
            Put(",");
        }
        Close("}");
    }

    void WriteInteger(std::int64_t value);
    void WriteReal(float value);
    void WriteReal(double value);
    void WriteString(std::string_view value);
    void WriteEnumerator(std::span<const Enumerator> enumerators, int value, const std::type_info& type);
    void WriteReference(SharedRecord& record);

    /// A text is mostly tiny pieces of known length. Copying them in place is several times faster than `append`.
    void Put(std::string_view piece) {
        std::ranges::copy(piece, MakeRoom(piece.size()));
        length += piece.size();
    }

    // Returns the place of the next character with room for `count` more. `length` is not moved;
    // the caller adds what it really wrote.
    char* MakeRoom(std::size_t count) {
        if (buffer.size() - length < count) [[unlikely]] {
            Grow(count);
        }
        return buffer.data() + length;
    }

    void Grow(std::size_t count);

    /// Every entry is followed by a comma; the bracket takes the place of the last one.
    void Close(std::string_view bracket) {
        // `[1,2,` becomes `[1,2]`, while a bare `[` has no comma to drop and becomes `[]`. A comma
        // inside a string cannot be mistaken for a separator, because a string ends in its quote.
        if (buffer[length - 1] == ',') {
            --length;
        }
        Put(bracket);
    }

    // Its size is the room available; only the first `length` characters are text.
    std::string buffer;
    std::size_t length = 0;
    int nextNumber = 0;
    // `WriteShared` holds an iterator into this map while nested records add entries, so it needs
    // a container whose iterators survive insertion.
    std::map<const void*, SharedRecord> shared;
};

/// The pretty form of a compact text.
std::string Indent(std::string_view compact);

} // namespace Json::Detail
