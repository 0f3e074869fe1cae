#pragma once
// Callbacks<Args...>: a list of callables, called in the order they were added. Add returns an
// id by which the same entry is removed again (std::function cannot be compared). Entries added
// or removed while the list runs take effect from the next run.

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Callbacks {
public:
    using Fn = std::function<void(Args...)>;

    int Add(Fn fn) {
        const int id = nextId_++;
        entries_.push_back({id, std::move(fn)});
        return id;
    }
    /// Removes the entry of this id; an unknown id does nothing.
    void Remove(int id) { std::erase_if(entries_, [id](const Entry& e) { return e.id == id; }); }
    void Clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }

    void Invoke(Args... args) const {
        const auto snapshot = entries_;
        for (const Entry& e : snapshot)
            if (e.fn) e.fn(args...);
    }

private:
    struct Entry {
        int id;
        Fn fn;
    };
    std::vector<Entry> entries_;
    int nextId_ = 1;
};

}  // namespace engine
