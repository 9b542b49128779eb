#pragma once
// The yardstick of the data layer's benchmarks: a statement stepped through on the raw
// sqlite3 handle, every column read (texts copied out, as a reader keeps them).
#include <sqlite3.h>

#include <string>

namespace bench {

// The rows read; `sum` gathers the values so that the reads are not optimised away.
inline long long readAllRows(sqlite3_stmt* st, long long& sum)
{
    long long rows = 0;
    const int n = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER: sum += sqlite3_column_int64(st, c); break;
            case SQLITE_FLOAT: sum += static_cast<long long>(sqlite3_column_double(st, c)); break;
            case SQLITE_TEXT: {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                std::string s(t, static_cast<size_t>(sqlite3_column_bytes(st, c)));
                sum += static_cast<long long>(s.size());
                break;
            }
            default: break;
            }
        }
    }
    return rows;
}

} // namespace bench
