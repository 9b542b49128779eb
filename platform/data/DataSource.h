#pragma once
// The link between a dataset and its data-aware controls (and detail queries).
#include <functional>
#include <vector>

#include "platform/data/Dataset.h"

namespace data {

class DataSource;

// Observer of a data source; a data-aware control or grid derives from it.
class DataLink {
public:
    DataLink() = default;
    virtual ~DataLink();
    DataLink(const DataLink&) = delete;
    DataLink& operator=(const DataLink&) = delete;

    DataSource* dataSource() const { return source_; }
    void setDataSource(DataSource* s);
    Dataset* dataSet() const;
    bool active() const;              // linked to an open dataset
    bool editing() const;             // the dataset is in edit or insert state
    // Puts the dataset in edit state when the source allows it (autoEdit); true when editing.
    bool edit();

    // Notifications (default: nothing).
    virtual void activeChanged() {}
    virtual void recordChanged(Field* field) { (void)field; }   // nullptr: the whole record
    virtual void dataSetChanged() {}
    virtual void dataSetScrolled(int distance) { (void)distance; }
    virtual void stateChanged() {}
    virtual void updateData() {}       // before post: write pending text into the field
    virtual void layoutChanged(Field* field) { (void)field; }   // nullptr: the fields themselves

private:
    friend class DataSource;
    DataSource* source_ = nullptr;
};

class DataSource {
public:
    explicit DataSource(Dataset* ds = nullptr);
    ~DataSource();
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;

    std::string name;                 // component name (DS_Romaneio)

    Dataset* dataSet() const { return dataSet_; }
    void setDataSet(Dataset* ds);
    DatasetState state() const { return dataSet_ ? dataSet_->state() : DatasetState::Inactive; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool autoEdit = true;
    void edit();                      // dataset into edit state when browsing and autoEdit

    // Events of the source itself (field == nullptr: the whole record or a scroll).
    std::function<void(DataSource&, Field* field)> onDataChange;
    std::function<void(DataSource&)> onStateChange;
    std::function<void(DataSource&)> onUpdateData;

    void addLink(DataLink* l);
    void removeLink(DataLink* l);
    const std::vector<DataLink*>& links() const { return links_; }

    // Called by the dataset.
    void notify(DataEvent e, Field* field, int info);
    void dataSetDestroyed();

private:
    Dataset* dataSet_ = nullptr;
    bool enabled_ = true;
    std::vector<DataLink*> links_;
};

} // namespace data
