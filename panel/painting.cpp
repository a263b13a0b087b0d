// Painting the panel: the whole panel composed off-screen from the skin and
// copied to the window in one piece, and the fast redraw of one slider strip.
// The knob positions are re-read from the back-ends on every paint, so the
// panel always shows the live brightness and volume. Places and sizes are
// the layout's 96-DPI units, turned into pixels of the panel's DPI here: the
// skin held is drawn for that DPI, each image ToPixels of its units.
#include "backends/system_version.h"
#include "platform/gdi_scope.h"
#include "panel/item_looks.h"
#include "panel/layout.h"
#include "panel/panel_window.h"
#include "panel/row_table.h"
#include "panel/skin_catalogue.h"

namespace {

// CAPTUREBLT as the shipped build passes it; it has no effect on a memory DC.
const DWORD kImageCopy = SRCCOPY | CAPTUREBLT;
// The images are premultiplied at load, which this blend requires.
const BLENDFUNCTION kPremultipliedOver = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};

// Copies a decoded image 1:1 into the surface selected in `dc`, at (0, 0):
// an image WIDTH x HEIGHT units large, ToPixels of them at `dpi`. An empty
// slot copies nothing.
void CopyImage(HDC dc, SkinImage image, int width, int height, int dpi) {
    if (!image) return;
    int w = ToPixels(width, dpi), h = ToPixels(height, dpi);
    StretchDIBits(dc, 0, 0, w, h, 0, 0, w, h, FreeImage_GetBits(image), FreeImage_GetInfo(image), DIB_RGB_COLORS,
                  kImageCopy);
}

// Copies an image into the scratch surface and blends it onto the panel
// surface at the units' place. An empty slot draws nothing: the scratch
// surface still holds the previous image, which must not be blended again.
void BlendImage(HDC panel, HDC scratch, SkinImage image, int x, int y, int width, int height, int dpi) {
    if (!image) return;
    CopyImage(scratch, image, width, height, dpi);
    int w = ToPixels(width, dpi), h = ToPixels(height, dpi);
    AlphaBlend(panel, ToPixels(x, dpi), ToPixels(y, dpi), w, h, scratch, 0, 0, w, h, kPremultipliedOver);
}

// A memory surface of WIDTH x HEIGHT units at `dpi`.
struct CScaledSurface : CDibSurface {
    CScaledSurface(HDC dc, int width, int height, int dpi)
        : CDibSurface(dc, ToPixels(width, dpi), ToPixels(height, dpi)) {}
};

// One row of buttons, items first..last, through a scratch surface of the
// row's button size.
void BlendButtons(const PanelState& state, HDC panel, HDC scratch, int first, int last, int width, int height,
                  int dpi) {
    CScaledSurface surface(scratch, width, height, dpi);
    for (int item = first; item <= last; ++item)
        BlendImage(panel, scratch, skinCatalogue.ButtonImage(item, ItemImageState(state, item)), state.itemX[item],
                   state.itemY[item], width, height, dpi);
}

// The setting is read only for a live knob; a source that has gone leaves
// the knob disabled.
void PlaceKnob(PanelState& state, IRowHost& host, const RowDefinition& row) {
    int knob = row.firstItem;  // a slider's one item is its knob
    if (state.itemEnabled[knob]) row.slider->read(state, host);
    state.itemX[knob] = row.slider->knobLeft(state, *row.groupWidth);
    state.itemY[knob] = row.slider->knobTop;
}

// Re-composes the background and one knob off-screen and copies only the
// knob's slider strip to the window.
void RedrawSliderStrip(HWND windowHandle, const PanelState& state, const RowDefinition& row, int dpi) {
    int knob = row.firstItem, width = *row.groupWidth, height = *row.groupHeight, top = row.slider->knobTop;
    CWindowDc window(windowHandle);
    CMemoryDc panel(window);
    CScaledSurface panelSurface(panel, panelWidth, panelHeight, dpi);
    CopyImage(panel, skinCatalogue.Background(), panelWidth, panelHeight, dpi);
    CMemoryDc scratch(window);
    CScaledSurface knobSurface(scratch, width, height, dpi);
    BlendImage(panel, scratch, skinCatalogue.KnobImage(SliderRedrawState(state, knob)), state.itemX[knob], top, width,
               height, dpi);
    // The strip's edges in pixels, each rounded as the images' are.
    int left = ToPixels(SliderTrackLeft, dpi), stripTop = ToPixels(top, dpi);
    BitBlt(window, left, stripTop, ToPixels(SliderTrackLeft + SliderTrackWidth, dpi) - left,
           ToPixels(top + SliderStripHeight, dpi) - stripTop, panel, left, stripTop, SRCCOPY);
}

}  // namespace

// Every paint draws the whole client area, so the background is never erased
// first: the dialog's own erase would flash its colour on the screen between
// two pictures of the panel (the paint that showing leaves behind erases).
LRESULT CPanelWindow::OnEraseBkgnd(WPARAM, LPARAM) { return TRUE; }

void CPanelWindow::OnPaint() {
    if (IsIconic(m_hWnd)) {
        CPaintScope paint(m_hWnd);
        SendMessageA(m_hWnd, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(static_cast<HDC>(paint)), 0);
        RECT client;
        GetClientRect(m_hWnd, &client);
        int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
        int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
        DrawIcon(paint, x, y, iconHandle);
        return;
    }

    // The base handling validates the update region; the panel is then drawn
    // whole through a DC of the entire client area, whatever was invalid.
    Default();

    CWindowDc window(m_hWnd);
    CMemoryDc panel(window);
    CScaledSurface panelSurface(panel, panelWidth, panelHeight, dpi);
    CopyImage(panel, skinCatalogue.Background(), panelWidth, panelHeight, dpi);
    {
        CMemoryDc scratch(window);
        {
            // The knobs share one size and one set of looks.
            CScaledSurface knobSurface(scratch, knobWidth, knobHeight, dpi);
            for (const RowDefinition& row : kRowTable) {
                if (row.kind != RowKind::Slider || !RowShown(*this, row.row)) continue;
                PlaceKnob(*this, *this, row);
                int knob = row.firstItem;
                BlendImage(panel, scratch, skinCatalogue.KnobImage(ItemImageState(*this, knob)), itemX[knob],
                           row.slider->knobTop, knobWidth, knobHeight, dpi);
            }
        }
        // The button rows in item order, each through a scratch surface of
        // its own size; items a system does not use (the lower four power
        // buttons on Vista) are never drawn.
        for (const RowDefinition& row : kRowTable) {
            if (row.kind != RowKind::Buttons || !RowShown(*this, row.row)) continue;
            BlendButtons(*this, panel, scratch, row.firstItem, row.firstItem + UsedItemCount(row, vistaMode) - 1,
                         *row.groupWidth, *row.groupHeight, dpi);
        }
    }
    // One copy: the window is never drawn in pieces.
    BitBlt(window, 0, 0, ToPixels(panelWidth, dpi), ToPixels(panelHeight, dpi), panel, 0, 0, SRCCOPY);
    NoteAccessibleChanges();
}

void CPanelWindow::RedrawSlider(uint32_t row) {
    const RowDefinition* definition = RowAt(row);
    if (!definition || definition->kind != RowKind::Slider) return;
    PlaceKnob(*this, *this, *definition);
    RedrawSliderStrip(m_hWnd, *this, *definition, dpi);
    NoteAccessibleChanges();
}

void CPanelWindow::RequestFullRepaint() { InvalidateRect(m_hWnd, nullptr, FALSE); }
