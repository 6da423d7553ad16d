// Texts of the round-trip resources, found through the compiler's include folders (this folder
// is not the script's).
#pragma once
#define ROUNDTRIP_LABEL "Label from a header"
#define ROUNDTRIP_SAME_LABEL ROUNDTRIP_LABEL
