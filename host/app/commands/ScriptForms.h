// Windows Forms for `kaleidra script`: scripts may build forms (fill a ListView, read a
// control's properties) with no display. Qt starts on the offscreen platform the first time a
// script names a Windows Forms type, never before: a script without forms starts no Qt.
#pragma once

// Sets the bridge's forms provider (dotnet::set_forms_provider) for scene scripts.
void InstallHeadlessFormsProvider();
