// Resource ids shared by the program and the resource script.
#pragma once

#define IDR_MAINFRAME        128   // application icon
#define IDD_QUELLPAD_DIALOG  102   // the panel's dialog template

// Skin images (resource type "PNG") run from 130 to 221; the catalogue
// lists them slot by slot.
#define IDB_SKIN_FIRST       130
#define IDB_SKIN_LAST        221
