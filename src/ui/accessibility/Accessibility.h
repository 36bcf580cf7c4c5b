// Makes the program's painted controls readable by screen readers: installs, once per
// process, the interfaces of the toolbar buttons, painted buttons and close boxes, the
// language selector, the drop-downs, the entry grid and its secret editor, and the
// windows and panels that list only their spoken children; and the guard on secret fields.
#pragma once

void InstallAccessibility();
