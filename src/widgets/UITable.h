#pragma once

#include "engine/core/Failure.h"
#include "engine/core/Log.h"
#include "engine/core/Promises.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "kit/QxObjectRecycler.h"
#include "kit/QxSceneObjectExtension.h"
#include "widgets/ListObserving.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

/// The base of every list-shaped element: it shows the entries of `List`, row `i` for entry `i`, and a placeholder
/// while there are none. Assign a new list to change what it shows.
///
/// Rows come from the recycler under the name of `ContentTemplate` and go back there; they are only ever added and
/// removed at the end, and every change refills every row. A rebuild whose rows animate holds later changes back;
/// the newest of them wins, and is compared with what the rows show.
template <class T>
class UITable : public Engine::Component {
public:
    using RowPromise = std::optional<Engine::Promise<>>;

    /// The recycler of the scene when none is given.
    Engine::Ref<QxObjectRecycler> Recycler;
    /// The parent of the rows, such as the content of a scroll view.
    Engine::Ref<Engine::RectTransform> ContentRect;
    Engine::Template ContentTemplate;
    /// May be none.
    Engine::Ref<Engine::SceneObject> ContentEmpty;

    ListObserving<T>& List() { return list; }
    const ReadOnlyListObserving<T>& ListReadOnly() const { return list; }

    /// In display order.
    const std::vector<Engine::Ref<Engine::SceneObject>>& Rows() const { return contentEntries; }

    void Clear() { list.set({}); }

    /// Empties the table and fills it again, so that every row is filled anew.
    void Rebuild() {
        std::vector<T> copy = list.get();
        list.set({});
        list.set(std::move(copy));
    }

protected:
    /// For a row just added; may animate it in.
    virtual RowPromise AddContent(Engine::SceneObject& contentEntry) {
        (void)contentEntry;
        return std::nullopt;
    }

    /// For a row being removed. One that returns a promise deposits the row itself, with these arguments, once its
    /// animation is over; otherwise the table deposits it at once.
    virtual RowPromise RemoveContent(Engine::SceneObject& contentEntry, Engine::Ref<QxObjectRecycler> recycler,
                                     const std::string& recyclerGroup, bool rootRecycler) {
        (void)contentEntry, (void)recycler, (void)recyclerGroup, (void)rootRecycler;
        return std::nullopt;
    }

    /// Fills the row at `idx` from its entry.
    virtual RowPromise SetContent(int idx, const T& entry, Engine::SceneObject& contentEntry) = 0;

    /// Whether the two entries would show the same.
    virtual bool IsContentEntryEqual(const T& a, const T& b) = 0;

    void OnCreated() override {
        list.RegisterObserverScoped(Object(),
                                    [this](std::span<const T> oldL, std::span<const T> l) { QueueAndCheck(oldL, l); });
    }

private:
    void QueueAndCheck(std::span<const T> oldL, std::span<const T> l) {
        // The rows still show the previous list of a change that is replaced before its turn, not the list that
        // replaced it.
        if (!hasNext) {
            nextOldL.assign(oldL.begin(), oldL.end());
        }
        nextL.assign(l.begin(), l.end());
        hasNext = true;
        Check();
    }

    void Check() {
        if (!hasNext || currentWrite) {
            return;
        }
        hasNext = false;
        const std::vector<T> oldL = std::exchange(nextOldL, {});
        const std::vector<T> l = std::exchange(nextL, {});
        currentWrite = RebuildList(oldL, l);
        if (currentWrite) {
            // A copy: the rebuild may have settled already, and finishing resets `currentWrite` at once.
            const Engine::Promise<> writing = *currentWrite;
            const auto finish = [self = Engine::Ref(this)] {
                if (self) {
                    self->FinishWrite();
                }
            };
            writing.Then(finish, [finish](const Engine::Failure&) { finish(); });
        }
    }

    void FinishWrite() {
        currentWrite.reset();
        Check();
    }

    RowPromise RebuildList(const std::vector<T>& oldL, const std::vector<T>& l) {
        if (!Recycler) {
            Recycler = QxObjectRecycler::Instance;
        }
        if (oldL.size() == l.size() && l.size() == contentEntries.size() && IsShownAlready(oldL, l)) {
            return std::nullopt;
        }

        proms.clear();
        const std::string& group = ContentTemplate.Name;
        while (contentEntries.size() > l.size()) {
            Engine::Log::Guard([&] {
                const Engine::Ref<Engine::SceneObject> row = contentEntries.back();
                contentEntries.pop_back();
                Collect(RemoveContent(*row, Recycler, group, true), [&] { Recycler->DepositObject(group, row, true); });
            });
        }
        while (contentEntries.size() < l.size()) {
            const Engine::Ref<Engine::SceneObject> row = Recycler->GetObject(group, ContentTemplate);
            row->SetParent(ContentRect->Object());
            QxSceneObjectExtension::ResetTransformLocal(row);
            Engine::Log::Guard([&] { Collect(AddContent(*row), [] {}); });
            contentEntries.push_back(row);
        }
        for (std::size_t i = 0; i < l.size(); ++i) {
            Engine::Log::Guard([&] { Collect(SetContent(static_cast<int>(i), l[i], *contentEntries[i]), [] {}); });
        }
        if (ContentEmpty) {
            ContentEmpty->SetActive(l.empty());
        }
        return proms.empty() ? RowPromise() : Engine::Promises::All(proms);
    }

    /// Equal lists as long as the rows; an empty table is left alone, placeholder and all.
    bool IsShownAlready(const std::vector<T>& oldL, const std::vector<T>& l) {
        for (std::size_t i = 0; i < l.size(); ++i) {
            bool isEqual = true;
            Engine::Log::Guard([&] { isEqual = IsContentEntryEqual(oldL[i], l[i]); });
            if (!isEqual) {
                return false;
            }
        }
        return true;
    }

    template <class Otherwise>
    void Collect(const RowPromise& promise, const Otherwise& otherwise) {
        if (promise) {
            proms.push_back(*promise);
        } else {
            otherwise();
        }
    }

    std::vector<Engine::Ref<Engine::SceneObject>> contentEntries;
    ListObserving<T> list;
    bool hasNext = false;
    std::vector<T> nextOldL;
    std::vector<T> nextL;
    RowPromise currentWrite;
    std::vector<Engine::Promise<>> proms;
};
