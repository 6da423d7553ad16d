// .NET's Environment.NewLine on this platform: what Environment.NewLine reports and what
// StringBuilder.AppendLine ends a line with, kept in one place so that the two never differ.
#pragma once

namespace dotnet {

inline constexpr const wchar_t* kNewLine = L"\n";

}  // namespace dotnet
