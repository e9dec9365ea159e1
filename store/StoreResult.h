#pragma once
// The answer of a read over data.db (store/QuilletSession.h): a value; NotFound, when there is no
// row (or the table is not there yet); or Failed, after the store's error block. A failure is
// never an answer that could be read as "none".

#include <cassert>
#include <optional>
#include <utility>

enum class StoreStatus { Found, NotFound, Failed };

template <typename T>
class StoreResult {
public:
    StoreResult(T value)
        : value_(std::move(value))
    {
    }
    // NotFound or Failed.
    StoreResult(StoreStatus status)
        : status_(status)
    {
        assert(status != StoreStatus::Found);
    }

    StoreStatus status() const { return status_; }
    bool found() const { return status_ == StoreStatus::Found; }
    bool failed() const { return status_ == StoreStatus::Failed; }

    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }

    // The value, or `otherwise` when there is none (not found, or failed).
    T value_or(T otherwise) const { return found() ? *value_ : std::move(otherwise); }
    // The value; nothing when there is none, for the answers that need not tell the two apart.
    std::optional<T> optional() && { return std::move(value_); }

private:
    StoreStatus status_ = StoreStatus::Found;
    std::optional<T> value_;
};
