// Script values that native objects keep (a map's texture-manager window value). A value is a
// root of the collector from its first holder's hold to its last holder's release: nothing a
// map refers to is collected, and nothing stays alive once no map refers to it. Used only on
// the host's user-interface thread, as every caller of the map's window operations is.
#pragma once

class Value;

namespace kaleidra {

// Adds one hold on `v` (not null); the first makes it a root.
void HoldScriptValue(Value* v);
// Removes one hold on `v` (not null, held); the last makes it collectable again.
void ReleaseScriptValue(Value* v);
// Moves the hold in `slot` to `v` (either may be null): `v` is held before the old value is
// released, so that replacing a value by itself never lets go of it.
void ReplaceHeldScriptValue(Value*& slot, Value* v);

}  // namespace kaleidra
