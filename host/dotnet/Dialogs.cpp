#include "host/dotnet/Dialogs.h"

#include "host/dotnet/ArrayObject.h"
#include "host/dotnet/NetType.h"
#include "host/dotnet/SystemTypes.h"

namespace dotnet {

namespace {

struct Scripted {
    std::deque<DialogAnswer> message_answers;
    std::deque<FileDialogAnswer> file_answers;
    std::vector<MessageBoxRequest> message_boxes;
    std::vector<FileDialogRequest> file_dialogs;
};

Scripted& scripted() {
    static Scripted s;
    return s;
}

class ScriptedPresenter : public DialogPresenter {
public:
    DialogAnswer message_box(const MessageBoxRequest& request) override {
        auto& queue = scripted().message_answers;
        if (queue.empty()) {
            return request.buttons >= 3 ? DialogAnswer::Yes : DialogAnswer::OK;
        }
        const DialogAnswer a = queue.front();
        queue.pop_front();
        return a;
    }
    FileDialogAnswer open_file_dialog(const FileDialogRequest&) override {
        auto& queue = scripted().file_answers;
        if (queue.empty()) {
            return FileDialogAnswer{};
        }
        FileDialogAnswer a = std::move(queue.front());
        queue.pop_front();
        return a;
    }
};

std::unique_ptr<DialogPresenter>& presenter() {
    static std::unique_ptr<DialogPresenter> p = std::make_unique<ScriptedPresenter>();
    return p;
}

class OpenFileDialogObject : public Object {
public:
    OpenFileDialogObject() : Object(type_named(L"System.Windows.Forms.OpenFileDialog")) {}
    FileDialogRequest request;
    std::vector<std::wstring> files;
};

OpenFileDialogObject& dialog(Object* self) {
    return self_as<OpenFileDialogObject>(self, L"System.Windows.Forms.OpenFileDialog");
}

class FolderBrowserDialogObject : public Object {
public:
    FolderBrowserDialogObject() : Object(type_named(L"System.Windows.Forms.FolderBrowserDialog")) {
        request.choose_folder = true;
    }
    FileDialogRequest request;
    bool show_new_folder_button = true;
};

FolderBrowserDialogObject& folder_dialog(Object* self) {
    return self_as<FolderBrowserDialogObject>(self, L"System.Windows.Forms.FolderBrowserDialog");
}

NetValue result_value(DialogAnswer a) {
    return enum_value(L"System.Windows.Forms.DialogResult", static_cast<std::int64_t>(a));
}

Invoker show_message(bool with_title, bool with_buttons) {
    return [with_title, with_buttons](Object*, const std::vector<NetValue>& a) {
        MessageBoxRequest r;
        r.text = string_of(a[0]);
        if (with_title) {
            r.title = string_of(a[1]);
        }
        if (with_buttons) {
            r.buttons = static_cast<int>(enum_of(a[2]));
        }
        return result_value(show_message_box(r));
    };
}

template <typename Field>
void string_property(TypeBuilder& b, const wchar_t* name, Field field) {
    b.property(
        name, L"System.String", [field](Object* s) -> NetValue { return dialog(s).request.*field; },
        [field](Object* s, const NetValue& v) { dialog(s).request.*field = string_of(v); });
}

}  // namespace

std::unique_ptr<DialogPresenter> set_dialog_presenter(std::unique_ptr<DialogPresenter> p) {
    std::unique_ptr<DialogPresenter> old = std::move(presenter());
    presenter() = p ? std::move(p) : std::make_unique<ScriptedPresenter>();
    return old;
}

void queue_message_box_answer(DialogAnswer answer) {
    scripted().message_answers.push_back(answer);
}

void queue_file_dialog_answer(FileDialogAnswer answer) {
    scripted().file_answers.push_back(std::move(answer));
}

const std::vector<MessageBoxRequest>& shown_message_boxes() {
    return scripted().message_boxes;
}

const std::vector<FileDialogRequest>& shown_file_dialogs() {
    return scripted().file_dialogs;
}

void reset_scripted_dialogs() {
    scripted() = Scripted{};
}

DialogAnswer show_message_box(const MessageBoxRequest& request) {
    scripted().message_boxes.push_back(request);
    return presenter()->message_box(request);
}

FileDialogAnswer show_file_dialog(const FileDialogRequest& request) {
    scripted().file_dialogs.push_back(request);
    return presenter()->open_file_dialog(request);
}

void define_dialog_types() {
    const wchar_t* S = L"System.String";
    const wchar_t* buttons = L"System.Windows.Forms.MessageBoxButtons";
    const wchar_t* result = L"System.Windows.Forms.DialogResult";
    define_type(L"System.Windows.Forms.MessageBox", TypeKind::Class)
        .static_method(L"Show", {S}, result, show_message(false, false))
        .static_method(L"Show", {S, S}, result, show_message(true, false))
        .static_method(L"Show", {S, S, buttons}, result, show_message(true, true))
        .static_method(L"Show", {S, S, buttons, L"System.Windows.Forms.MessageBoxIcon"}, result,
                       show_message(true, true));

    TypeBuilder b = define_type(L"System.Windows.Forms.OpenFileDialog", TypeKind::Class);
    b.inherits(L"System.ComponentModel.Component")
        .constructor({}, [](const std::vector<NetValue>&) -> ObjectRef {
            return std::make_shared<OpenFileDialogObject>();
        });
    string_property(b, L"Title", &FileDialogRequest::title);
    string_property(b, L"Filter", &FileDialogRequest::filter);
    string_property(b, L"InitialDirectory", &FileDialogRequest::initial_directory);
    b.property(
         L"FilterIndex", L"System.Int32",
         [](Object* s) -> NetValue { return dialog(s).request.filter_index; },
         [](Object* s, const NetValue& v) { dialog(s).request.filter_index = int_of(v); })
        .property(
            L"Multiselect", L"System.Boolean",
            [](Object* s) -> NetValue { return dialog(s).request.multiselect; },
            [](Object* s, const NetValue& v) { dialog(s).request.multiselect = bool_of(v); })
        .property(L"FileName", S,
                  [](Object* s) -> NetValue {
                      const auto& files = dialog(s).files;
                      return files.empty() ? std::wstring() : files.front();
                  })
        .property(L"FileNames", L"System.String[]",
                  [](Object* s) -> NetValue {
                      std::vector<NetValue> names(dialog(s).files.begin(), dialog(s).files.end());
                      return make_array(type_named(L"System.String"), std::move(names));
                  })
        .method(L"ShowDialog", {}, result, [](Object* s, const std::vector<NetValue>&) {
            OpenFileDialogObject& d = dialog(s);
            FileDialogAnswer answer = show_file_dialog(d.request);
            if (answer.result == DialogAnswer::OK) {
                d.files = std::move(answer.files);
                if (!d.request.multiselect && d.files.size() > 1) {
                    d.files.resize(1);
                }
            }
            return result_value(answer.result);
        });

    // SelectedPath is where the dialog starts and, once answered OK, the folder chosen.
    define_type(L"System.Windows.Forms.FolderBrowserDialog", TypeKind::Class)
        .inherits(L"System.ComponentModel.Component")
        .constructor({},
                     [](const std::vector<NetValue>&) -> ObjectRef {
                         return std::make_shared<FolderBrowserDialogObject>();
                     })
        .property(
            L"Description", S, [](Object* s) -> NetValue { return folder_dialog(s).request.title; },
            [](Object* s, const NetValue& v) { folder_dialog(s).request.title = string_of(v); })
        .property(
            L"SelectedPath", S,
            [](Object* s) -> NetValue { return folder_dialog(s).request.initial_directory; },
            [](Object* s, const NetValue& v) {
                folder_dialog(s).request.initial_directory = string_of(v);
            })
        .property(
            L"ShowNewFolderButton", L"System.Boolean",
            [](Object* s) -> NetValue { return folder_dialog(s).show_new_folder_button; },
            [](Object* s, const NetValue& v) {
                folder_dialog(s).show_new_folder_button = bool_of(v);
            })
        .method(L"ShowDialog", {}, result, [](Object* s, const std::vector<NetValue>&) {
            FolderBrowserDialogObject& d = folder_dialog(s);
            const FileDialogAnswer answer = show_file_dialog(d.request);
            if (answer.result == DialogAnswer::OK && !answer.files.empty()) {
                d.request.initial_directory = answer.files.front();
            }
            return result_value(answer.result);
        });
}

}  // namespace dotnet
