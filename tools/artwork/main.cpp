// Writes every launcher resource into the given folder, or checks the files
// already there (--check); --icons writes or checks (--check-icons) the
// desktop icons, given their folder and the resource folder.
#include "artwork.hpp"

#include <cstdio>
#include <cstring>

// Writing ends with the same check that the check modes run, and that check's result becomes the
// exit status, so a bad write shows up at once. Anything thrown as std::exception on the way is
// printed and turned into exit status 1.
int main(int argc, char** argv) {
    using namespace art;
    try {
        if (argc == 4 && std::strcmp(argv[1], "--icons") == 0) {
            writeDesktopIcons(argv[2]);
            std::printf("wrote the desktop icons to %s\n", argv[2]);
            return checkDesktopIcons(argv[2], argv[3]);
        }
        if (argc == 4 && std::strcmp(argv[1], "--check-icons") == 0) return checkDesktopIcons(argv[2], argv[3]);
        bool check = argc > 1 && std::strcmp(argv[1], "--check") == 0;
        // The check flag moves the folder along by one argument: "--check out" takes out from
        // argv[2], "out" alone takes it from argv[1], and with neither the folder is res.
        std::string dir = argc > (check ? 2 : 1) ? argv[check ? 2 : 1] : "res";
        if (check) return checkAll(dir);

        Launcher l = drawLauncher();
        writeBmp8(dir + "/129.bmp", l.background);
        writeBmp1(dir + "/184.bmp", l.mask);
        writeBmp24(dir + "/164.bmp", drawStrip());
        std::vector<Image> app;
        for (int size : kAppIconSizes) app.push_back(drawAppIcon(size));
        writeIcoImages(dir + "/128.ico", app, 32);
        writeIco(dir + "/138.ico", drawOrb(44, 41, true), 32);
        writeIco(dir + "/139.ico", drawOrb(31, 29, false), 32);
        writeIco(dir + "/179.ico", drawBanner(), 24);
        // These ids must match the table in drawGlyphIcon, which fails on an id it does not list.
        for (int id : {165, 166, 175, 176, 180, 181, 182, 183, 185, 186})
            writeIco(dir + "/" + std::to_string(id) + ".ico", drawGlyphIcon(id), 24);
        for (int id : {167, 168, 169, 170, 171, 172, 173, 174, 177, 178})
            writeIco(dir + "/" + std::to_string(id) + ".ico", drawWordIcon(id), 24);
        writeCur(dir + "/151.cur", drawCursor());
        // Has to come after the writes above, because the preview reads the files back from disk.
        writePreview(dir, dir + "/preview.png");
        std::printf("wrote resources to %s (mask runs: %d)\n", dir.c_str(), countRuns(l.mask));
        return checkAll(dir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artwork: %s\n", e.what());
        return 1;
    }
}
