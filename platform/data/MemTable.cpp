/*
 * Implements a dataset whose rows come from code: openResult adds nothing, so a table opens empty
 * and is filled by append and post. Loading from another dataset copies its structure first if no
 * fields are defined.
 */
#include "platform/data/MemTable.h"

#include "platform/rtl/Exceptions.h"

namespace data {

void MemTable::openResult(Result&)
{
}

void MemTable::emptyTable()
{
    if (!active()) return;
    // Ends a pending edit before its row goes away.
    cancel();
    clearRows();
}

void MemTable::copyStructure(const Dataset& from)
{
    if (active()) throw rtl::Exception((name.empty() ? "" : name + ": ") + "Cannot perform this operation on an open dataset");
    for (auto* f : from.fields())
        if (!findField(f->fieldName())) {
            Field& g = addField(f->fieldName(), f->dataType(), f->size());
            g.setDisplayLabel(f->displayLabel());
            g.setDisplayFormat(f->displayFormat());
            g.setVisible(f->visible());
        }
}

void MemTable::loadFromDataSet(Dataset& from)
{
    if (!active()) {
        if (fieldCount() == 0) copyStructure(from);
        open();
    }
    std::vector<int> map;
    for (auto* f : fields()) {
        Field* src = from.findField(f->fieldName());
        // -1 marks fields to skip: those the source lacks and those that are not plain data.
        map.push_back(src && f->fieldKind() == FieldKind::Data ? src->index() : -1);
    }
    disableControls();
    try {
        for (int r = 0; r < from.recordCount(); ++r) {
            append();
            for (size_t i = 0; i < map.size(); ++i)
                if (map[i] >= 0) fields()[i]->setValue(from.valueAt(r, map[i]));
            post();
        }
    } catch (...) {
        // Drops the unfinished row; rows already posted stay.
        cancel();
        enableControls();
        throw;
    }
    enableControls();
}

} // namespace data
