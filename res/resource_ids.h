// Resource ids shared by the program and the resource script.
#pragma once

#define IDR_MAINFRAME 128        // application icon
#define IDD_QUELLPAD_DIALOG 102  // the panel's dialog template

// Skin images (resource type "PNG") run from 130 to 221; the catalogue
// lists them slot by slot.
#define IDB_SKIN_FIRST 130
#define IDB_SKIN_LAST 221

// The accessible names (string table, res/strings.inc), each string its own
// id: the panel, the default action of a button, and each row and item by
// the name the row table gives it (panel/row_table.cpp, which holds every
// name it gives to a string of the table and apart from every other). Only
// the power buttons read otherwise on Vista.
#define IDS_ACCESSIBLE_PANEL 1000
#define IDS_ROW_BRIGHTNESS 1001
#define IDS_ROW_VOLUME 1002
#define IDS_ROW_RESOLUTION 1003
#define IDS_ROW_COLOR_MODE 1004
#define IDS_ROW_POWER_MODE 1005
#define IDS_ACTION_CHOOSE 1006
#define IDS_BRIGHTNESS_SLIDER 1010
#define IDS_VOLUME_SLIDER 1011
#define IDS_COLOR_NORMAL 1012
#define IDS_COLOR_GAMMA 1013
#define IDS_COLOR_VIVID 1014
#define IDS_COLOR_THEATER 1015
#define IDS_COLOR_SOFT 1016
#define IDS_COLOR_MY_PROFILE 1017
#define IDS_RESOLUTION_800X480 1018
#define IDS_RESOLUTION_800X600 1019
#define IDS_RESOLUTION_1024X600 1020
#define IDS_POWER_SUPER 1021
#define IDS_POWER_HIGH 1022
#define IDS_POWER_GAME 1023
#define IDS_POWER_DVD_MOVIE 1024
#define IDS_POWER_QUIET_OFFICE 1025
#define IDS_POWER_PRESENTATION 1026
#define IDS_POWER_CD_AUDIO 1027
#define IDS_POWER_BATTERY_SAVING 1028
#define IDS_VISTA_POWER_HIGH_PERFORMANCE 1051
#define IDS_VISTA_POWER_ENTERTAINMENT 1052
#define IDS_VISTA_POWER_QUIET_OFFICE 1053
#define IDS_VISTA_POWER_BATTERY_SAVING 1054
