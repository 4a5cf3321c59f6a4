#include "platform/XcbPut.h"

#include <QGuiApplication>
#include <QImage>
#include <QWindow>
#include <cstring>
#include <xcb/xcb.h>

namespace {
// Beyond this many pixels a shared-memory flush, round trip and all, costs less than the copy.
constexpr qsizetype MaxPutPixels = 128 * 128;

xcb_connection_t* Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The visual of a window, looked up once per window: its pixels are 0x00RRGGBB words in the host's order.
bool WindowTakesRgb32(xcb_connection_t* c, xcb_window_t window) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    if (setup->image_byte_order != (QSysInfo::ByteOrder == QSysInfo::LittleEndian
                                        ? XCB_IMAGE_ORDER_LSB_FIRST
                                        : XCB_IMAGE_ORDER_MSB_FIRST))
        return false;
    bool wordPixels = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == 24) wordPixels = f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    if (!attributes) return false;
    const xcb_visualid_t visual = attributes->visual;
    std::free(attributes);
    for (auto s = xcb_setup_roots_iterator(setup); s.rem; xcb_screen_next(&s))
        for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d))
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == visual)
                    return wordPixels && d.data->depth == 24 && v.data->red_mask == 0xFF0000 &&
                           v.data->green_mask == 0xFF00 && v.data->blue_mask == 0xFF;
    return false;
}
} // namespace

TXcbPut::~TXcbPut() {
    if (xcb_connection_t* c = FGc ? Connection() : nullptr) xcb_free_gc(c, FGc);
}

void TXcbPut::EnsureGc(uint32_t window) {
    if (FGcWindow == window) return;
    xcb_connection_t* c = Connection();
    if (FGc) xcb_free_gc(c, FGc);
    FGc = 0;
    FGcWindow = window;
    if (!WindowTakesRgb32(c, window)) return;
    FGc = xcb_generate_id(c);
    const uint32_t noExposures = 0;
    xcb_create_gc(c, FGc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
}

bool TXcbPut::Put(QWindow* window, const QImage& store, const QRegion& region, const QPoint& offset) {
    xcb_connection_t* c = Connection();
    // Qt paints an opaque window's store as premultiplied ARGB: the same words, the alpha byte unused.
    if (!c ||
        (store.format() != QImage::Format_RGB32 && store.format() != QImage::Format_ARGB32_Premultiplied))
        return false;
    const QRegion inStore = region & store.rect();
    qsizetype pixels = 0;
    for (const QRect& r : inStore)
        pixels += qsizetype(r.width()) * r.height();
    if (pixels > MaxPutPixels) return false;
    EnsureGc(uint32_t(window->winId()));
    if (!FGc) return false;
    for (const QRect& r : inStore) {
        const size_t row = size_t(r.width()) * 4;
        FPixels.resize(row * r.height());
        for (int y = 0; y < r.height(); ++y)
            std::memcpy(FPixels.data() + y * row, store.constScanLine(r.top() + y) + r.left() * 4, row);
        const QPoint at = r.topLeft() + offset;
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, FGcWindow, FGc, r.width(), r.height(), at.x(), at.y(), 0,
                      24, uint32_t(FPixels.size()), FPixels.data());
    }
    xcb_flush(c);
    return true;
}
