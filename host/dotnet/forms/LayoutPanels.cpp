// System.Windows.Forms.TableLayoutPanel (column and row styles: absolute, percent, auto size;
// controls placed by column and row) and FlowLayoutPanel (controls one after another, wrapping
// or not), laid out as Windows Forms does: each control keeps its Margin inside its cell or
// flow position, and a control docked to fill takes its whole cell less its margin.
#include <algorithm>
#include <map>

#include "host/dotnet/forms/FormsTypes.h"

namespace dotnet::forms {

namespace {

const wchar_t* kTable = L"System.Windows.Forms.TableLayoutPanel";
const wchar_t* kFlow = L"System.Windows.Forms.FlowLayoutPanel";
const wchar_t* kTableControls = L"System.Windows.Forms.TableLayoutControlCollection";
const wchar_t* kStyles = L"System.Windows.Forms.TableLayoutStyleCollection";

constexpr std::int64_t kAutoSize = 0;
constexpr std::int64_t kAbsolute = 1;
constexpr std::int64_t kPercent = 2;

NetValue none() {
    return std::monostate{};
}

// Places `c` in `cell`: filling it when docked to fill, else at its top-left corner; always
// inside the control's margin.
void place_in(ControlObject& c, const QRect& cell) {
    const QRect room = cell.marginsRemoved(c.margin);
    QWidget* w = c.widget();
    if (c.dock == 5) {
        w->setGeometry(room);
    } else if (c.dock == 1 || c.dock == 2) {
        w->setGeometry(room.left(), c.dock == 1 ? room.top() : room.bottom() + 1 - w->height(),
                       room.width(), w->height());
    } else if (c.dock == 3 || c.dock == 4) {
        w->setGeometry(c.dock == 3 ? room.left() : room.right() + 1 - w->width(), room.top(),
                       w->width(), room.height());
    } else {
        w->move(room.topLeft());
    }
    c.layout_children();
}

class TablePanel : public ControlObject {
public:
    TablePanel() : ControlObject(type_named(kTable), new QWidget) {
        widget()->resize(200, 100);
        watch_input();
    }

    int column_count = 0;
    int row_count = 0;
    std::vector<ObjectRef> column_styles;
    std::vector<ObjectRef> row_styles;
    std::map<const Object*, QPoint> cells;  // column, row of each control placed by cell

    void place(const ObjectRef& child, int column, int row) {
        cells[child.get()] = QPoint(column, row);
        add_control(child);
    }

    void each_child(const std::function<void(const ObjectRef&)>& visit) const override {
        ControlObject::each_child(visit);
        for (const ObjectRef& s : column_styles) {
            visit(s);
        }
        for (const ObjectRef& s : row_styles) {
            visit(s);
        }
    }

    void layout_children() override {
        if (controls().empty()) {
            return;
        }
        // Controls added without a cell take the free cells in row order.
        std::map<const Object*, QPoint> at;
        std::vector<QPoint> taken;
        for (const ObjectRef& c : controls()) {
            const auto it = cells.find(c.get());
            if (it != cells.end()) {
                at[c.get()] = it->second;
                taken.push_back(it->second);
            }
        }
        const int columns = std::max(column_count, 1);
        int next = 0;
        for (const ObjectRef& c : controls()) {
            if (at.count(c.get())) {
                continue;
            }
            QPoint cell;
            do {
                cell = QPoint(next % columns, next / columns);
                ++next;
            } while (std::find(taken.begin(), taken.end(), cell) != taken.end());
            at[c.get()] = cell;
            taken.push_back(cell);
        }
        int rows = std::max(row_count, 1);
        for (const auto& entry : at) {
            rows = std::max(rows, entry.second.y() + 1);
        }
        const QRect room = widget()->contentsRect();
        const std::vector<int> widths = sizes(column_styles, columns, room.width(), at, true);
        const std::vector<int> heights = sizes(row_styles, rows, room.height(), at, false);
        for (const ObjectRef& c : controls()) {
            const QPoint cell = at[c.get()];
            if (cell.x() >= columns) {
                continue;
            }
            int x = room.left();
            for (int i = 0; i < cell.x(); ++i) {
                x += widths[static_cast<std::size_t>(i)];
            }
            int y = room.top();
            for (int i = 0; i < cell.y(); ++i) {
                y += heights[static_cast<std::size_t>(i)];
            }
            place_in(static_cast<ControlObject&>(*c),
                     QRect(x, y, widths[static_cast<std::size_t>(cell.x())],
                           heights[static_cast<std::size_t>(cell.y())]));
        }
    }

private:
    // Absolute sizes first, auto sizes from the largest control with its margin, then percent
    // sizes share what is left in proportion.
    std::vector<int> sizes(const std::vector<ObjectRef>& styles, int count, int available,
                           const std::map<const Object*, QPoint>& at, bool columns) const {
        std::vector<int> out(static_cast<std::size_t>(count), 0);
        std::vector<float> percent(static_cast<std::size_t>(count), 0.0f);
        float percent_total = 0;
        int used = 0;
        for (int i = 0; i < count; ++i) {
            std::int64_t kind = kAutoSize;
            float size = 0;
            if (static_cast<std::size_t>(i) < styles.size()) {
                const auto& style =
                    static_cast<RecordObject&>(*styles[static_cast<std::size_t>(i)]);
                kind = enum_of(style.fields[0]);
                size = static_cast<float>(number_of(style.fields[1]));
            }
            auto& slot = out[static_cast<std::size_t>(i)];
            if (kind == kAbsolute) {
                slot = static_cast<int>(size);
            } else if (kind == kPercent) {
                percent[static_cast<std::size_t>(i)] = size;
                percent_total += size;
                continue;
            } else {
                for (const ObjectRef& c : controls()) {
                    const QPoint cell = at.at(c.get());
                    if ((columns ? cell.x() : cell.y()) == i) {
                        const auto& ctl = static_cast<ControlObject&>(*c);
                        const QSize s = ctl.widget()->size();
                        slot = std::max(
                            slot, columns ? s.width() + ctl.margin.left() + ctl.margin.right()
                                          : s.height() + ctl.margin.top() + ctl.margin.bottom());
                    }
                }
            }
            used += slot;
        }
        const int left = std::max(0, available - used);
        if (percent_total > 0) {
            int given = 0;
            int last = -1;
            for (int i = 0; i < count; ++i) {
                if (percent[static_cast<std::size_t>(i)] > 0) {
                    out[static_cast<std::size_t>(i)] =
                        static_cast<int>(static_cast<float>(left) *
                                         percent[static_cast<std::size_t>(i)] / percent_total);
                    given += out[static_cast<std::size_t>(i)];
                    last = i;
                }
            }
            out[static_cast<std::size_t>(last)] += left - given;  // rounding goes to the last
        }
        return out;
    }
};

class FlowPanel : public ControlObject {
public:
    FlowPanel() : ControlObject(type_named(kFlow), new QWidget) {
        widget()->resize(200, 100);
        watch_input();
    }
    std::int64_t direction = 0;  // FlowDirection
    bool wrap = true;

    void layout_children() override {
        const QRect room = widget()->contentsRect();
        const bool vertical = direction == 1 || direction == 3;
        int along = 0;   // position along the flow
        int across = 0;  // start of the current line
        int line = 0;    // thickness of the current line
        for (const ObjectRef& c : controls()) {
            auto& ctl = static_cast<ControlObject&>(*c);
            if (!ctl.visible) {
                continue;
            }
            const QSize s = ctl.widget()->size();
            const QMargins& m = ctl.margin;
            const int length =
                vertical ? m.top() + s.height() + m.bottom() : m.left() + s.width() + m.right();
            const int thickness =
                vertical ? m.left() + s.width() + m.right() : m.top() + s.height() + m.bottom();
            const int limit = vertical ? room.height() : room.width();
            if (wrap && along > 0 && along + length > limit) {
                across += line;
                along = 0;
                line = 0;
            }
            int x = vertical ? across + m.left() : along + m.left();
            int y = vertical ? along + m.top() : across + m.top();
            if (direction == 2) {  // right to left
                x = room.width() - along - m.right() - s.width();
            } else if (direction == 3) {  // bottom up
                y = room.height() - along - m.bottom() - s.height();
            }
            ctl.widget()->move(room.left() + x, room.top() + y);
            ctl.layout_children();
            along += length;
            line = std::max(line, thickness);
        }
    }
};

TablePanel& table(Object* o) {
    return self_as<TablePanel>(o, kTable);
}

FlowPanel& flow(Object* o) {
    return self_as<FlowPanel>(o, kFlow);
}

// ColumnStyles and RowStyles of a table.
class StyleCollection : public Object {
public:
    StyleCollection(ObjectRef t, bool for_columns)
        : Object(type_named(kStyles)), owner(std::move(t)), columns(for_columns) {}
    ObjectRef owner;
    bool columns;
    std::vector<ObjectRef>& list() const {
        TablePanel& t = table(owner.get());
        return columns ? t.column_styles : t.row_styles;
    }
    void each_child(const std::function<void(const ObjectRef&)>& visit) const override {
        visit(owner);
    }
};

StyleCollection& styles(Object* o) {
    return self_as<StyleCollection>(o, kStyles);
}

void define_styles() {
    const wchar_t* size_type = L"System.Windows.Forms.SizeType";
    define_type(L"System.Windows.Forms.TableLayoutStyle", TypeKind::Class)
        .property(
            L"SizeType", size_type,
            [](Object* s) { return self_as<RecordObject>(s, L"TableLayoutStyle").fields[0]; },
            [](Object* s, const NetValue& v) {
                self_as<RecordObject>(s, L"TableLayoutStyle").fields[0] = v;
            });
    for (const auto& [name, measure] : {std::pair{L"System.Windows.Forms.ColumnStyle", L"Width"},
                                        std::pair{L"System.Windows.Forms.RowStyle", L"Height"}}) {
        const std::wstring type_name = name;
        auto make = [type_name](std::int64_t kind, const NetValue& size) -> ObjectRef {
            return make_record(type_name, {enum_value(L"System.Windows.Forms.SizeType", kind),
                                           static_cast<float>(number_of(size))});
        };
        define_type(name, TypeKind::Class)
            .inherits(L"System.Windows.Forms.TableLayoutStyle")
            .constructor({}, [make](const auto&) { return make(kAutoSize, 0.0f); })
            .constructor({size_type}, [make](const auto& a) { return make(enum_of(a[0]), 0.0f); })
            .constructor({size_type, L"System.Single"},
                         [make](const auto& a) { return make(enum_of(a[0]), a[1]); })
            .property(
                measure, L"System.Single",
                [](Object* s) { return self_as<RecordObject>(s, L"TableLayoutStyle").fields[1]; },
                [](Object* s, const NetValue& v) {
                    self_as<RecordObject>(s, L"TableLayoutStyle").fields[1] = v;
                });
    }
    define_type(kStyles, TypeKind::Class)
        .method(L"Add", {L"System.Windows.Forms.TableLayoutStyle"}, L"System.Int32",
                [](Object* s, const std::vector<NetValue>& a) -> NetValue {
                    StyleCollection& c = styles(s);
                    const std::wstring wanted = c.columns ? L"System.Windows.Forms.ColumnStyle"
                                                          : L"System.Windows.Forms.RowStyle";
                    if (object_of(a[0])->type().full_name() != wanted) {
                        throw NetException{L"Unable to cast object to type '" + wanted + L"'."};
                    }
                    c.list().push_back(object_of(a[0]));
                    table(c.owner.get()).layout_children();
                    return static_cast<std::int32_t>(c.list().size() - 1);
                })
        .method(L"Clear", {}, L"System.Void",
                [](Object* s, const std::vector<NetValue>&) {
                    styles(s).list().clear();
                    return none();
                })
        .property(L"Count", L"System.Int32",
                  [](Object* s) -> NetValue {
                      return static_cast<std::int32_t>(styles(s).list().size());
                  })
        .indexer(L"Item", L"System.Int32", L"System.Windows.Forms.TableLayoutStyle",
                 [](Object* s, const NetValue& i) -> NetValue {
                     const auto& list = styles(s).list();
                     const std::int32_t at = int_of(i);
                     if (at < 0 || static_cast<std::size_t>(at) >= list.size()) {
                         throw NetException{L"Index was out of range."};
                     }
                     return list[static_cast<std::size_t>(at)];
                 });
}

}  // namespace

void define_layout_panels() {
    define_styles();
    const wchar_t* I = L"System.Int32";
    define_type(kTableControls, TypeKind::Class)
        .inherits(L"System.Windows.Forms.Control+ControlCollection")
        .method(L"Add", {L"System.Windows.Forms.Control", I, I}, L"System.Void",
                [](Object* s, const std::vector<NetValue>& a) {
                    table(&collection_owner(s)).place(object_of(a[0]), int_of(a[1]), int_of(a[2]));
                    return none();
                });
    define_type(kTable, TypeKind::Class)
        .inherits(L"System.Windows.Forms.Control")
        .constructor({}, [](const auto&) -> ObjectRef { return std::make_shared<TablePanel>(); })
        .property(L"Controls", kTableControls,
                  [](Object* s) -> NetValue {
                      return make_control_collection(s->shared_from_this(), kTableControls);
                  })
        .property(
            L"ColumnCount", I, [](Object* s) -> NetValue { return table(s).column_count; },
            [](Object* s, const NetValue& v) {
                table(s).column_count = std::max(0, int_of(v));
                table(s).layout_children();
            })
        .property(
            L"RowCount", I, [](Object* s) -> NetValue { return table(s).row_count; },
            [](Object* s, const NetValue& v) {
                table(s).row_count = std::max(0, int_of(v));
                table(s).layout_children();
            })
        .property(L"ColumnStyles", kStyles,
                  [](Object* s) -> NetValue {
                      return std::make_shared<StyleCollection>(s->shared_from_this(), true);
                  })
        .property(L"RowStyles", kStyles, [](Object* s) -> NetValue {
            return std::make_shared<StyleCollection>(s->shared_from_this(), false);
        });
    define_type(kFlow, TypeKind::Class)
        .inherits(L"System.Windows.Forms.Control")
        .constructor({}, [](const auto&) -> ObjectRef { return std::make_shared<FlowPanel>(); })
        .property(
            L"FlowDirection", L"System.Windows.Forms.FlowDirection",
            [](Object* s) {
                return enum_value(L"System.Windows.Forms.FlowDirection", flow(s).direction);
            },
            [](Object* s, const NetValue& v) {
                flow(s).direction = enum_of(v);
                flow(s).layout_children();
            })
        .property(
            L"WrapContents", L"System.Boolean", [](Object* s) -> NetValue { return flow(s).wrap; },
            [](Object* s, const NetValue& v) {
                flow(s).wrap = bool_of(v);
                flow(s).layout_children();
            });
}

}  // namespace dotnet::forms
