// ventage-icon: the application's icon, drawn as vectors so every size is sharp.
//
//   ventage-icon OUTDIR NAME
//
// Writes OUTDIR/<n>x<n>/apps/NAME.png for the hicolor sizes and OUTDIR/scalable/apps/NAME.svg:
// a whistle's tube with its six holes, three closed and three open (the note G), on a round
// dark-green tile. Exit 0 when all are written, 2 on bad usage or a file that cannot be written.

#include <cairo-svg.h>
#include <cairo.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "engine/platform/file_io.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// The icon in a 1 × 1 square.
void Draw(cairo_t* cr) {
    RoundedRect(cr, 0.03, 0.03, 0.94, 0.94, 0.2);
    cairo_pattern_t* tile = cairo_pattern_create_linear(0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgb(tile, 0, 0.13, 0.45, 0.38);
    cairo_pattern_add_color_stop_rgb(tile, 1, 0.06, 0.27, 0.24);
    cairo_set_source(cr, tile);
    cairo_fill(cr);
    cairo_pattern_destroy(tile);
    // The tube, slightly turned, with its mouthpiece.
    cairo_save(cr);
    cairo_translate(cr, 0.5, 0.5);
    cairo_rotate(cr, 0.42);
    cairo_set_source_rgb(cr, 0.97, 0.95, 0.88);
    RoundedRect(cr, -0.1, -0.44, 0.2, 0.88, 0.07);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.85, 0.62, 0.22);
    RoundedRect(cr, -0.1, -0.44, 0.2, 0.2, 0.07);
    cairo_fill(cr);
    for (int hole = 0; hole < 6; ++hole) {
        const double y = -0.16 + hole * 0.1;
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, y, 0.036, 0, 2 * kPi);
        cairo_set_source_rgb(cr, 0.08, 0.16, 0.15);
        if (hole < 3) {
            cairo_fill(cr);
        } else {
            cairo_set_line_width(cr, 0.016);
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);
}

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

bool Write(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    const std::string error = engine::WriteFileAtomically(path.string(), bytes);
    if (!error.empty()) std::cerr << "ventage-icon: cannot write " << path.string() << ": " << error << "\n";
    return error.empty();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: ventage-icon OUTDIR NAME\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const std::string name = argv[2];
    for (int size : kSizes) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, size, size);
        Draw(cr);
        cairo_destroy(cr);
        std::string png;
        cairo_surface_write_to_png_stream(surface, Append, &png);
        cairo_surface_destroy(surface);
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        if (!Write(out / folder / "apps" / (name + ".png"), png)) return 2;
    }
    std::string svg;
    cairo_surface_t* surface = cairo_svg_surface_create_for_stream(Append, &svg, 256, 256);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, 256, 256);
    Draw(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return Write(out / "scalable" / "apps" / (name + ".svg"), svg) ? 0 : 2;
}
