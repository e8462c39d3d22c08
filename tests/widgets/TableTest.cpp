/*
 * Checks how a table keeps its rows in step with a list of entries. Assigning the list makes the
 * table add or remove rows at the end, then fill them, through overridden hooks that note each
 * call. This happens inside the assignment, so no frames are run. A hook may hand back a promise;
 * until it settles, further changes are held and only the newest is applied. Rows taken out go to
 * a recycler and are used again.
 */
#include "support/EngineTest.h"
#include "support/Journal.h"
#include "widgets/UITable.h"

#include <gmock/gmock.h>

using namespace Engine;

namespace {

struct Entry {
    std::string Name;
    int Score = 0;
};

/// Shows names, and notes what it is asked to do. Rows that come or go may be made to wait for a promise.
class NameTable : public UITable<Entry> {
public:
    Journal Heard;
    std::optional<Promise<>> Animation;

    RowPromise AddContent(SceneObject&) override {
        Heard.Note("add");
        // Empty means the row is ready at once; a promise holds back later changes until it
        // settles.
        return Animation;
    }

    RowPromise RemoveContent(SceneObject& row, Ref<QxObjectRecycler> recycler, const std::string& group,
                             bool rootRecycler) override {
        Heard.Note("remove:" + row.Name);
        // With a promise, this method must put the row away itself once the promise settles;
        // without one, the table does. `row` is a reference, so a Ref to it is captured instead of
        // a copy of the object.
        if (Animation) {
            Animation->Then([=, row = Ref(row)] { recycler->DepositObject(group, row, rootRecycler); });
        }
        return Animation;
    }

    RowPromise SetContent(int idx, const Entry& entry, SceneObject& row) override {
        Heard.Note(std::to_string(idx) + "=" + entry.Name);
        // Marks the row for Rows() and for the "remove:" notes.
        row.Name = entry.Name;
        return std::nullopt;
    }

    // The score is not shown.
    bool IsContentEntryEqual(const Entry& a, const Entry& b) override { return a.Name == b.Name; }
};

class Table : public EngineTest {
protected:
    Table() {
        recycler = Spawn<QxObjectRecycler>();
        SceneObject& object = Scene::Create("Table");
        content = object.AddChild("Content").AddComponent<RectTransform>();
        empty = object.AddChild("Empty");
        table = object.AddComponent<NameTable>();
        table->ContentRect = content;
        table->ContentTemplate = {"Row", [](SceneObject& row) { row.AddComponent<RectTransform>(); }};
        table->ContentEmpty = empty;
    }

    void Show(std::vector<std::string> names) {
        std::vector<Entry> entries;
        for (std::string& name : names) {
            entries.push_back({.Name = std::move(name)});
        }
        table->List().set(std::move(entries));
    }

    std::string Rows() const {
        std::string names;
        for (const Ref<SceneObject>& row : table->Rows()) {
            names += (names.empty() ? "" : " ") + row->Name;
        }
        return names;
    }

    Ref<QxObjectRecycler> recycler;
    Ref<RectTransform> content;
    Ref<SceneObject> empty;
    Ref<NameTable> table;
};

} // namespace

TEST_F(Table, AddsAndRemovesRowsAtTheEndAndRecyclesThem) {
    EXPECT_EQ(table->Heard.Take(), "");
    EXPECT_TRUE(empty->IsActive());

    Show({"ada", "bo", "cy"});
    EXPECT_EQ(table->Heard.Take(), "add add add 0=ada 1=bo 2=cy");
    EXPECT_EQ(Rows(), "ada bo cy");
    EXPECT_EQ(content->Object().ChildCount(), 3);
    EXPECT_FALSE(empty->IsActive());
    const Ref<SceneObject> last = table->Rows().back();

    Show({"bo"});
    // Rows go from the end, cy then bo, and the one left, which showed ada, is refilled with bo.
    EXPECT_EQ(table->Heard.Take(), "remove:cy remove:bo 0=bo");
    EXPECT_EQ(content->Object().ChildCount(), 1);
    Show({"bo", "dee"});
    EXPECT_EQ(table->Heard.Take(), "add 0=bo 1=dee");
    // The row put away first comes back first.
    EXPECT_EQ(table->Rows().back(), last);

    Show({});
    EXPECT_EQ(table->Heard.Take(), "remove:dee remove:bo");
    EXPECT_TRUE(empty->IsActive());
    EXPECT_EQ(content->Object().ChildCount(), 0);
}

TEST_F(Table, RefillsEveryRowOnlyWhenWhatItShowsChanges) {
    Show({"ada", "bo"});
    table->Heard.Take();

    // Only the scores differ, and IsContentEntryEqual ignores them, so nothing is refilled. One
    // changed name below refills both rows.
    table->List().set({{.Name = "ada", .Score = 3}, {.Name = "bo", .Score = 9}});
    EXPECT_EQ(table->Heard.Take(), "");
    Show({"ada", "cy"});
    EXPECT_EQ(table->Heard.Take(), "0=ada 1=cy");
    // Takes all rows out and builds them again though the list is the same.
    table->Rebuild();
    EXPECT_EQ(table->Heard.Take(), "remove:cy remove:ada add add 0=ada 1=cy");
}

TEST_F(Table, WhileRowsAnimateTheNewestChangeWaitsAndWins) {
    const Promise<> animation;
    table->Animation = animation;
    Show({"ada"});
    // The table already has its promise, so clearing the field only keeps later rows from
    // animating.
    table->Animation.reset();
    EXPECT_EQ(table->Heard.Take(), "add 0=ada");

    Show({"bo", "cy"});
    Show({"dee"});
    Show({"eve", "fay"});
    EXPECT_EQ(table->Heard.Take(), "");
    animation.Resolve();
    // Only the third list is applied: the row showing ada becomes eve, and one row is added for
    // fay.
    EXPECT_EQ(table->Heard.Take(), "add 0=eve 1=fay");
    EXPECT_EQ(Rows(), "eve fay");
}

TEST_F(Table, AReplacedWaitingChangeIsComparedWithWhatTheRowsShow) {
    const Promise<> animation;
    table->Animation = animation;
    Show({"ada"});
    table->Animation.reset();
    table->Heard.Take();

    // A counter assigned every frame: the second assignment equals the first, but not what the row shows.
    Show({"bo"});
    Show({"bo"});
    animation.Resolve();
    // Had the second "bo" been compared with the waiting list, it would have counted as no change
    // and the row would still show ada.
    EXPECT_EQ(table->Heard.Take(), "0=bo");
    EXPECT_EQ(Rows(), "bo");
}

TEST_F(Table, ARowThatAnimatesOutIsDepositedByTheTableThatAnimatedIt) {
    Show({"ada", "bo"});
    const Ref<SceneObject> leaving = table->Rows().back();
    const Promise<> animation;
    table->Animation = animation;
    Show({"ada"});
    // Still animating, so it must not be put away yet.
    EXPECT_TRUE(leaving->IsActive());
    animation.Resolve();
    EXPECT_FALSE(leaving->IsActive());
    // Depositing moves the row from the table's content to the recycler.
    EXPECT_EQ(leaving->Parent(), Ref<SceneObject>(recycler->Object()));
}
