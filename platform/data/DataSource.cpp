/*
 * Connects datasets to their observers: a source passes each dataset event to its links and its
 * own handlers. Source and link point at each other, so attaching, detaching and both destructors
 * keep the two sides in step.
 */
#include "platform/data/DataSource.h"

#include <algorithm>

namespace data {

DataLink::~DataLink()
{
    if (source_) source_->removeLink(this);
}

// The old source must be left first, because addLink only overwrites the pointer and would leave
// this link in the old list. activeChanged runs for a null source too, so the observer can drop
// its contents.
void DataLink::setDataSource(DataSource* s)
{
    if (s == source_) return;
    if (source_) source_->removeLink(this);
    if (s) s->addLink(this);
    activeChanged();
}

Dataset* DataLink::dataSet() const
{
    return source_ ? source_->dataSet() : nullptr;
}

bool DataLink::active() const
{
    Dataset* d = dataSet();
    return d && d->active();
}

bool DataLink::editing() const
{
    Dataset* d = dataSet();
    return d && (d->state() == DatasetState::Edit || d->state() == DatasetState::Insert);
}

bool DataLink::edit()
{
    if (source_ && source_->enabled() && source_->autoEdit) source_->edit();
    // The result is the dataset's state, not whether this call changed it: a dataset already in
    // insert gives true even with autoEdit off.
    return editing();
}

DataSource::DataSource(Dataset* ds)
{
    setDataSet(ds);
}

DataSource::~DataSource()
{
    if (dataSet_) dataSet_->detachSource(this);
    // Links outlive the source with a null pointer and get no notification.
    const auto links = links_;
    for (auto* l : links) l->source_ = nullptr;
}

void DataSource::setDataSet(Dataset* ds)
{
    if (ds == dataSet_) return;
    if (dataSet_) dataSet_->detachSource(this);
    dataSet_ = ds;
    if (ds) ds->attachSource(this);
    // The loop walks a copy, since a callback may add or remove links and invalidate iterators
    // over links_.
    const auto links = links_;
    for (auto* l : links) l->activeChanged();
    if (onDataChange) onDataChange(*this, nullptr);
}

void DataSource::setEnabled(bool on)
{
    if (on == enabled_) return;
    enabled_ = on;
    const auto links = links_;
    for (auto* l : links) l->activeChanged();
}

void DataSource::edit()
{
    if (dataSet_ && autoEdit && dataSet_->state() == DatasetState::Browse) dataSet_->edit();
}

void DataSource::addLink(DataLink* l)
{
    if (std::find(links_.begin(), links_.end(), l) == links_.end()) links_.push_back(l);
    l->source_ = this;
}

void DataSource::removeLink(DataLink* l)
{
    links_.erase(std::remove(links_.begin(), links_.end(), l), links_.end());
    if (l->source_ == this) l->source_ = nullptr;
}

void DataSource::dataSetDestroyed()
{
    // No detachSource here: the dataset is already going away, so the pointer is just dropped
    // before the links look at it.
    dataSet_ = nullptr;
    const auto links = links_;
    for (auto* l : links) l->activeChanged();
}

void DataSource::notify(DataEvent e, Field* field, int info)
{
    // A disabled source drops events, without queuing them; setEnabled calls activeChanged so
    // links can catch up.
    if (!enabled_) return;
    const auto links = links_;
    switch (e) {
    case DataEvent::ActiveChanged:
        for (auto* l : links) l->activeChanged();
        if (onDataChange) onDataChange(*this, nullptr);
        break;
    case DataEvent::RecordChanged:
        for (auto* l : links) l->recordChanged(field);
        if (onDataChange) onDataChange(*this, field);
        break;
    case DataEvent::DataSetChanged:
        for (auto* l : links) l->dataSetChanged();
        if (onDataChange) onDataChange(*this, nullptr);
        break;
    case DataEvent::DataSetScrolled:
        for (auto* l : links) l->dataSetScrolled(info);
        if (onDataChange) onDataChange(*this, nullptr);
        break;
    case DataEvent::StateChanged:
        for (auto* l : links) l->stateChanged();
        if (onStateChange) onStateChange(*this);
        break;
    case DataEvent::UpdateData:
        // The source's own handler runs before the links write their pending text, the reverse of
        // the other events.
        if (onUpdateData) onUpdateData(*this);
        for (auto* l : links) l->updateData();
        break;
    case DataEvent::LayoutChanged:
        for (auto* l : links) l->layoutChanged(field);
        break;
    }
}

} // namespace data
