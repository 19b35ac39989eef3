// Small image checks for window tests (PNG screenshots).
//   imgcheck mean FILE [x y w h]              prints the mean colour and spread of a region
//   imgcheck color FILE R G B TOL [x y w h]   region's mean colour within TOL per channel
//   imgcheck busy FILE MINSTD [x y w h]       region is not one flat colour (std dev >= MINSTD)
//   imgcheck differ A B MINDIFF               mean absolute difference per channel >= MINDIFF
// Regions are pixels with the origin at the bottom-left, like the engine's screen.
#include <stb_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Image {
    int w = 0, h = 0;
    unsigned char* px = nullptr;
    ~Image() { stbi_image_free(px); }
};

bool load(const char* file, Image& img) {
    int n = 0;
    img.px = stbi_load(file, &img.w, &img.h, &n, 4);
    if (!img.px) std::fprintf(stderr, "imgcheck: cannot read %s\n", file);
    return img.px != nullptr;
}

struct Stats {
    double mean[3] = {0, 0, 0};
    double stddev = 0;
};

Stats stats(const Image& img, int x, int y, int w, int h) {
    Stats s;
    double sum[3] = {0, 0, 0}, sq = 0;
    long n = 0;
    for (int yy = y; yy < y + h; ++yy) {
        const int row = img.h - 1 - yy;  // top-down storage
        if (row < 0 || row >= img.h) continue;
        for (int xx = x; xx < x + w; ++xx) {
            if (xx < 0 || xx >= img.w) continue;
            const unsigned char* p = img.px + (static_cast<long>(row) * img.w + xx) * 4;
            for (int c = 0; c < 3; ++c) sum[c] += p[c];
            ++n;
        }
    }
    if (n == 0) return s;
    for (int c = 0; c < 3; ++c) s.mean[c] = sum[c] / n;
    for (int yy = y; yy < y + h; ++yy) {
        const int row = img.h - 1 - yy;
        if (row < 0 || row >= img.h) continue;
        for (int xx = x; xx < x + w; ++xx) {
            if (xx < 0 || xx >= img.w) continue;
            const unsigned char* p = img.px + (static_cast<long>(row) * img.w + xx) * 4;
            for (int c = 0; c < 3; ++c) sq += (p[c] - s.mean[c]) * (p[c] - s.mean[c]);
        }
    }
    s.stddev = std::sqrt(sq / (3.0 * n));
    return s;
}

void region(int argc, char** argv, int at, const Image& img, int& x, int& y, int& w, int& h) {
    x = 0, y = 0, w = img.w, h = img.h;
    if (argc >= at + 4) {
        x = std::atoi(argv[at]);
        y = std::atoi(argv[at + 1]);
        w = std::atoi(argv[at + 2]);
        h = std::atoi(argv[at + 3]);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: imgcheck mean|color|busy|differ FILE ...\n", stderr);
        return 2;
    }
    const std::string cmd = argv[1];
    Image img;
    if (!load(argv[2], img)) return 2;
    int x, y, w, h;
    if (cmd == "mean") {
        region(argc, argv, 3, img, x, y, w, h);
        Stats s = stats(img, x, y, w, h);
        std::printf("%dx%d mean %.1f %.1f %.1f std %.1f\n", img.w, img.h, s.mean[0], s.mean[1], s.mean[2], s.stddev);
        return 0;
    }
    if (cmd == "color" && argc >= 7) {
        region(argc, argv, 7, img, x, y, w, h);
        Stats s = stats(img, x, y, w, h);
        const double want[3] = {std::atof(argv[3]), std::atof(argv[4]), std::atof(argv[5])};
        const double tol = std::atof(argv[6]);
        for (int c = 0; c < 3; ++c) {
            if (std::fabs(s.mean[c] - want[c]) > tol) {
                std::printf("FAIL: mean %.1f %.1f %.1f, want %.0f %.0f %.0f +- %.0f\n", s.mean[0], s.mean[1],
                            s.mean[2], want[0], want[1], want[2], tol);
                return 1;
            }
        }
        std::printf("ok: mean %.1f %.1f %.1f\n", s.mean[0], s.mean[1], s.mean[2]);
        return 0;
    }
    if (cmd == "busy" && argc >= 4) {
        region(argc, argv, 4, img, x, y, w, h);
        Stats s = stats(img, x, y, w, h);
        const double min = std::atof(argv[3]);
        std::printf("%s: std dev %.1f (min %.1f)\n", s.stddev >= min ? "ok" : "FAIL", s.stddev, min);
        return s.stddev >= min ? 0 : 1;
    }
    if (cmd == "differ" && argc >= 5) {
        Image other;
        if (!load(argv[3], other)) return 2;
        if (other.w != img.w || other.h != img.h) {
            std::puts("ok: sizes differ");
            return 0;
        }
        double diff = 0;
        const long n = static_cast<long>(img.w) * img.h;
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < 3; ++c) diff += std::abs(img.px[i * 4 + c] - other.px[i * 4 + c]);
        diff /= 3.0 * n;
        const double min = std::atof(argv[4]);
        std::printf("%s: mean difference %.2f (min %.2f)\n", diff >= min ? "ok" : "FAIL", diff, min);
        return diff >= min ? 0 : 1;
    }
    std::fputs("imgcheck: unknown command or missing arguments\n", stderr);
    return 2;
}
