#pragma once

// One showing of what a field or a patient holds, in the boxes that show it. A record makes one
// when it is made (Init) and again whenever a command replaces what it holds as a whole while
// the record stays the same object (Paste, Oppose, Clear, an import, a planning patient's
// identity taken); a copy of the record shares it. A box tells which showing it shows
// (TextField::ShowOwner) and forgets what was typed in it when the showing is another one, also
// when its text stays the same: an undo never writes a value typed for what was replaced.
struct Showing
{
};
