// Resource ids shared by the program and the resource script.
#pragma once

#define IDR_MAINFRAME        128   // application icon
#define IDD_QUELLPAD_DIALOG  102   // the panel's dialog template

// Skin images (resource type "PNG") run from 130 to 221; the catalogue
// lists them slot by slot.
#define IDB_SKIN_FIRST       130
#define IDB_SKIN_LAST        221

// The accessible names (string table, res/strings.inc): the panel, its rows by
// PanelRow, the default action of a button, the items by PanelItem, and the
// items whose caption on Vista differs (the power buttons).
#define IDS_ACCESSIBLE_PANEL 1000
#define IDS_ROW_FIRST        1001
#define IDS_ACTION_CHOOSE    1006
#define IDS_ITEM_FIRST       1010
#define IDS_VISTA_ITEM_FIRST 1040
