// Control.Controls with many children: the collection's order, indices and removals kept
// right through any mix of Add, Remove, RemoveAt and re-adding (checked against a plain list),
// the widgets stacked and gone to match once the event loop has run, docking placing controls
// added to a shown form exactly where it placed them one by one, in one layout per script, and
// SuspendLayout holding layout back until ResumeLayout.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <random>

#include "host/dotnet/forms/FormsTypes.h"
#include "tests/support/script_test_support.h"
#include "tests/support/utf8_text.h"

namespace {

using namespace dotnet;
using forms::ControlObject;

class ControlCollection : public ::testing::Test {
protected:
    void SetUp() override { forms::install_forms_types(); }
    void TearDown() override {
        run(L"if form != undefined do form.Close(); form = undefined; pool = undefined");
        Collectable::gc();
    }

    std::wstring run(const std::wstring& text) { return run_without_error(text); }
    std::shared_ptr<ControlObject> control(const std::wstring& expression) {
        return std::dynamic_pointer_cast<ControlObject>(
            object_behind(execute_script_text(expression)));
    }
    // The widgets directly inside `w`, from the bottom of the z-order to the top.
    static std::vector<QWidget*> widgets_in(const QWidget* w) {
        std::vector<QWidget*> inside;
        for (QObject* o : w->children()) {
            if (o->isWidgetType()) {
                inside.push_back(static_cast<QWidget*>(o));
            }
        }
        return inside;
    }
};

// Random Add, Remove, RemoveAt and re-adding of 2,000 controls on a form, shown or not, give
// the same collection as a plain list; once the form shows and the event loop has run, its
// widgets are those of the collection, the first on top, and the removed ones are nowhere.
TEST_F(ControlCollection, AnyMixOfAddsAndRemovalsKeepsTheCollectionAndTheWidgetsInOrder) {
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        run(L"global form = dotNetObject \"Form\"\n"
            L"global pool = for i = 1 to 2000 collect (c = dotNetObject \"Control\"; "
            L"c.Name = i as string; c)");
        if (shown) {
            run(L"form.Show()");
        }
        const std::shared_ptr<ControlObject> form = control(L"form");
        std::vector<std::shared_ptr<ControlObject>> pool;
        for (int i = 1; i <= 2000; ++i) {
            pool.push_back(control(L"pool[" + std::to_wstring(i) + L"]"));
        }
        std::vector<ControlObject*> model;
        std::mt19937 random(shown ? 7 : 11);
        auto pick = [&random](std::size_t n) {
            return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
        };
        for (int step = 0; step < 12000; ++step) {
            const std::size_t what = pick(10);
            if (model.empty() || what < 5) {
                // Add: a new control, or one already in (it moves to the end).
                ControlObject* c = pool[pick(pool.size())].get();
                model.erase(std::remove(model.begin(), model.end(), c), model.end());
                model.push_back(c);
                form->add_control(c->shared_from_this());
            } else if (what < 7) {
                const std::size_t at = pick(model.size());
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
                form->remove_control_at(at);
            } else if (what < 8) {
                // Remove from the front, as a loop emptying the collection does.
                form->remove_control(model.front());
                model.erase(model.begin());
            } else {
                ControlObject* c = pool[pick(pool.size())].get();
                const auto found = std::find(model.begin(), model.end(), c);
                const std::int64_t expected =
                    found == model.end() ? -1 : static_cast<std::int64_t>(found - model.begin());
                ASSERT_EQ(form->index_of(c), expected) << "step " << step;
                if (!model.empty()) {
                    const std::size_t at = pick(model.size());
                    ASSERT_EQ(form->control_at(at).get(), model[at]) << "step " << step;
                }
            }
            ASSERT_EQ(form->control_count(), model.size()) << "step " << step;
        }
        std::vector<ControlObject*> listed;
        for (const ObjectRef& c : form->controls()) {
            listed.push_back(static_cast<ControlObject*>(c.get()));
        }
        EXPECT_EQ(listed, model);

        // A hidden form stacks its widgets when shown, a shown one once the event loop runs.
        if (!shown) {
            run(L"form.Show()");
        }
        QApplication::processEvents();
        std::vector<QWidget*> expected;
        for (auto it = model.rbegin(); it != model.rend(); ++it) {
            expected.push_back((*it)->widget());
        }
        EXPECT_EQ(widgets_in(form->widget()), expected);
        for (const auto& c : pool) {
            if (std::find(model.begin(), model.end(), c.get()) == model.end()) {
                EXPECT_EQ(c->widget()->parentWidget(), nullptr) << narrow(c->name);
                EXPECT_TRUE(c->widget()->isHidden()) << narrow(c->name);
            } else {
                EXPECT_TRUE(c->widget()->isVisible()) << narrow(c->name);
            }
        }
        pool.clear();
        run(L"form.Close(); form = undefined; pool = undefined");
        Collectable::gc();
    }
}

// RemoveAt, Remove, IndexOf and Contains as scripts call them, and what they refuse.
TEST_F(ControlCollection, ScriptsRemoveAndFindControls) {
    const struct {
        const wchar_t* script;
        const wchar_t* result;
    } cases[] = {
        {L"form.Controls.RemoveAt 1; for c in form.Controls collect c.Name",
         L"#(\"a\", \"c\", \"d\")"},
        {L"form.Controls.RemoveAt 0; form.Controls.RemoveAt 2; for c in form.Controls collect "
         L"c.Name",
         L"#(\"b\", \"c\")"},
        {L"form.Controls.Remove cs[3]; #(form.Controls.IndexOf cs[4], form.Controls.IndexOf "
         L"cs[3], form.Controls.Contains cs[3], cs[3].Parent)",
         L"#(2, -1, false, undefined)"},
        // A control that is not in the collection: nothing happens.
        {L"x = dotNetObject \"Button\"; form.Controls.Remove x; #(form.Controls.Count, "
         L"form.Controls.IndexOf x, form.Controls.Contains x)",
         L"#(4, -1, false)"},
        // Added again, a removed control goes to the end.
        {L"form.Controls.Remove cs[1]; form.Controls.Add cs[1]; for c in form.Controls collect "
         L"c.Name",
         L"#(\"b\", \"c\", \"d\", \"a\")"},
        {L"form.Controls.AddRange #(cs[2], cs[1]); for c in form.Controls collect c.Name",
         L"#(\"c\", \"d\", \"b\", \"a\")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(narrow(c.script));
        run(L"global form = dotNetObject \"Form\"\n"
            L"global cs = for n in #(\"a\", \"b\", \"c\", \"d\") collect (b = dotNetObject "
            L"\"Button\"; b.Name = n; form.Controls.Add b; b)");
        EXPECT_EQ(run(c.script), c.result);
    }
    for (const wchar_t* index : {L"-1", L"4"}) {
        const ScriptRun r = run_script(std::wstring(L"form.Controls.RemoveAt ") + index);
        EXPECT_NE(r.error.find(std::wstring(L"Index ") + index + L" is out of range."),
                  std::wstring::npos)
            << narrow(r.error);
    }
    EXPECT_EQ(run(L"form.Controls.Count"), L"4");
}

// A removed control shown on its own shows nowhere, and added to another form shows there.
TEST_F(ControlCollection, ARemovedControlLeavesItsFormsWindow) {
    run(L"global form = dotNetObject \"Form\"; form.Show()\n"
        L"global pool = for i = 1 to 3 collect (b = dotNetObject \"Button\"; form.Controls.Add "
        L"b; b)\n"
        L"form.Controls.Remove pool[1]; form.Controls.RemoveAt 0; pool[1].Visible = true");
    QWidget* window = control(L"form")->widget();
    QPointer<QWidget> first = control(L"pool[1]")->widget();
    EXPECT_EQ(first->parentWidget(), nullptr);
    EXPECT_FALSE(first->isVisible());
    run(L"g = dotNetObject \"Form\"; g.Controls.Add pool[2]; g.Show(); append pool g");
    QWidget* second = control(L"pool[2]")->widget();
    EXPECT_EQ(second->parentWidget(), control(L"pool[4]")->widget());
    EXPECT_TRUE(second->isVisible());
    QApplication::processEvents();
    EXPECT_EQ(widgets_in(window), std::vector<QWidget*>{control(L"pool[3]")->widget()});
    run(L"pool[4].Close()");
}

// Many controls removed from a shown form leave together once the event loop runs; the text
// box the user types in keeps the focus throughout, its control seeing none of it.
TEST_F(ControlCollection, RemovingManyControlsLeavesTheFocusWhereItWas) {
    run(L"global form = dotNetObject \"Form\"; form.Show(); global lost = 0\n"
        L"global tb = dotNetObject \"TextBox\"; form.Controls.Add tb\n"
        L"dotNet.addEventHandler tb \"LostFocus\" (fn onLost s e = lost += 1)\n"
        L"global pool = for i = 1 to 300 collect (b = dotNetObject \"Button\"; "
        L"form.Controls.Add b; b)");
    QWidget* window = control(L"form")->widget();
    QApplication::setActiveWindow(window);
    QApplication::processEvents();
    ASSERT_EQ(run(L"tb.Focus()"), L"true");
    run(L"for i = 1 to 300 by 3 do form.Controls.Remove pool[i]");
    QApplication::processEvents();
    EXPECT_EQ(run(L"#(tb.Focused, lost, form.Controls.Count)"), L"#(true, 0, 201)");
    EXPECT_EQ(widgets_in(window).size(), 201u);
    EXPECT_EQ(control(L"pool[1]")->widget()->parentWidget(), nullptr);
}

// Docked controls added one by one to a panel of a shown form, 200 by 150: where docking puts
// them, read by the script at once and on the widgets once the event loop has run.
TEST_F(ControlCollection, DockingAShownFormsControlsPlacesThemAsBefore) {
    const struct {
        const wchar_t* adds;  // controls a, b, c, ... in the order added
        const wchar_t* bounds;
    } cases[] = {
        {L"#(#(#top, 30), #(#top, 40))", L"#(#(0, 40, 200, 30), #(0, 0, 200, 40))"},
        {L"#(#(#left, 50), #(#fill, 0))", L"#(#(0, 0, 50, 150), #(0, 0, 200, 150))"},
        {L"#(#(#fill, 0), #(#bottom, 20), #(#right, 60))",
         L"#(#(0, 0, 140, 130), #(0, 130, 140, 20), #(140, 0, 60, 150))"},
        {L"#(#(#top, 10), #(#none, 20), #(#top, 20))",
         L"#(#(0, 20, 200, 10), #(5, 50, 70, 20), #(0, 0, 200, 20))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(narrow(c.adds));
        run(L"global form = dotNetObject \"Form\"; form.Size = dotNetObject "
            L"\"System.Drawing.Size\" 400 300\n"
            L"global p = dotNetObject \"Panel\"; p.Size = dotNetObject \"System.Drawing.Size\" "
            L"200 150; form.Controls.Add p; form.Show()\n"
            L"docks = dotNetClass \"DockStyle\"\n"
            L"global pool = for a in " +
            std::wstring(c.adds) +
            L" collect (\n"
            L"  x = dotNetObject \"Control\"; x.Left = 5; x.Top = 50; x.Width = 70; "
            L"x.Height = a[2]\n"
            L"  x.Dock = case a[1] of (#top: docks.Top; #bottom: docks.Bottom; #left: "
            L"docks.Left; #right: docks.Right; #fill: docks.Fill; default: docks.None)\n"
            L"  if a[1] == #left or a[1] == #right do x.Width = a[2] + 30\n"
            L"  p.Controls.Add x; x)");
        // Left and right take their width: 50 and 60 above.
        run(L"for x in pool where x.Dock == x.Dock.Left or x.Dock == x.Dock.Right do x.Width = "
            L"x.Width - 30");
        EXPECT_EQ(run(L"for x in pool collect (b = x.Bounds; #(b.X, b.Y, b.Width, b.Height))"),
                  c.bounds);
        QApplication::processEvents();
        std::wstring on_screen = L"#(";
        for (std::size_t i = 1;; ++i) {
            const auto x = control(L"pool[" + std::to_wstring(i) + L"]");
            if (!x) {
                break;
            }
            const QRect g = x->widget()->geometry();
            on_screen += (i > 1 ? L", #(" : L"#(") + std::to_wstring(g.x()) + L", " +
                         std::to_wstring(g.y()) + L", " + std::to_wstring(g.width()) + L", " +
                         std::to_wstring(g.height()) + L")";
        }
        EXPECT_EQ(on_screen + L")", c.bounds);
        run(L"form.Close(); form = undefined");
    }
}

// A list view docked to fill a form tells where its items are at once, as it does once the
// form is laid out: its last column fills what the others leave.
TEST_F(ControlCollection, AListViewDockedReadsItsSizeAtOnce) {
    const wchar_t* bounds =
        L"b = lv.Items.Item[0].SubItems.Item[1].Bounds; #(b.X, b.Width, lv.Width)";
    run(L"global form = dotNetObject \"Form\"; form.Size = dotNetObject "
        L"\"System.Drawing.Size\" 400 300; form.Show()\n"
        L"global lv = dotNetObject \"ListView\"; lv.View = (dotNetClass \"View\").Details\n"
        L"lv.Columns.Add \"A\" 100; lv.Columns.Add \"B\" -2\n"
        L"it = lv.Items.Add \"x\"; it.SubItems.Add \"y\"\n"
        L"lv.Dock = lv.Dock.Fill; form.Controls.Add lv");
    const std::wstring at_once = run(bounds);
    QApplication::processEvents();
    EXPECT_EQ(at_once, run(bounds));
    EXPECT_EQ(run(L"lv.Width == form.ClientSize.Width"), L"true");
}

// Counts the moves of a widget.
class MoveCounter : public QObject {
public:
    int moves = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        moves += e->type() == QEvent::Move ? 1 : 0;
        return false;
    }
};

// Many docked controls added by one script to a shown form: the first moves once, to where
// the last layout puts it, and a script that brackets its adds with SuspendLayout and
// ResumeLayout lays them out once, at ResumeLayout.
TEST_F(ControlCollection, OneScriptsDockedAddsCostOneLayout) {
    const struct {
        const char* what;
        const wchar_t* script;
        const wchar_t* suspended;  // first.Top read before ResumeLayout
    } cases[] = {
        {"added",
         L"for i = 1 to 300 do (x = dotNetObject \"Control\"; x.Height = 20; "
         L"x.Dock = x.Dock.Top; form.Controls.Add x)",
         nullptr},
        {"suspended",
         L"form.SuspendLayout(); form.SuspendLayout()\n"
         L"for i = 1 to 300 do (x = dotNetObject \"Control\"; x.Height = 20; "
         L"x.Dock = x.Dock.Top; form.Controls.Add x)\n"
         L"form.ResumeLayout false\n"  // still suspended once
         L"global seen = first.Top",
         L"0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        run(L"global form = dotNetObject \"Form\"; form.Show()\n"
            L"global first = dotNetObject \"Control\"; first.Height = 20; first.Dock = "
            L"first.Dock.Top; form.Controls.Add first");
        QApplication::processEvents();
        MoveCounter counter;
        control(L"first")->widget()->installEventFilter(&counter);
        run(c.script);
        if (c.suspended) {
            EXPECT_EQ(run(L"seen"), c.suspended);
            EXPECT_EQ(counter.moves, 0);
            run(L"form.ResumeLayout()");
        }
        QApplication::processEvents();
        EXPECT_EQ(run(L"first.Top"), L"6000");
        EXPECT_EQ(counter.moves, 1);
        control(L"first")->widget()->removeEventFilter(&counter);
        run(L"form.Close(); form = undefined; first = undefined");
    }
}

}  // namespace
