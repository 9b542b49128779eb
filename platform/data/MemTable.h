#pragma once
// An in-memory dataset with fields defined in code.
#include "platform/data/Dataset.h"

namespace data {

class MemTable : public Dataset {
public:
    MemTable() = default;

    // Field definitions come from addField before open; open starts with no rows.
    void createTable() { open(); }
    // Removes every row (no delete events).
    void emptyTable();
    // Copies the field layout (and, with rows = true, the visible rows) of another dataset.
    void copyStructure(const Dataset& from);
    void loadFromDataSet(Dataset& from);

protected:
    void openResult(Result& out) override;
};

} // namespace data
