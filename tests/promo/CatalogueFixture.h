/*
 * Turns a list of Entry values into a catalogue and shows what MoreManager made of it. serve()
 * sets the routes: main.json leads from the app id to cards.json, which holds the picture
 * addresses and the entries. moreset() then sends the load command and lets the network settle,
 * after which listedIds(), pictureHits() and data() give the outcome. Call serve() before
 * moreset(); a test may repeat the pair to swap the catalogue.
 */
#pragma once
// A more-games catalogue served from 127.0.0.1: the main document, one category document and its pictures
// (real PNG files), with the entries a test asks for.
#include "tests/consent/ConsentFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

class CatalogueFixture : public ConsentFixture {
protected:
    // The key in main.json and the id moreset() passes on; the load finds its category only while
    // the two agree.
    static constexpr const char* kOwnApp = "com.velmora.Tarnwell";

    struct Entry {
        // By default an entry suits every country: "all" admits everyone and "empty" denies
        // nobody.
        Entry(std::string id, std::string allow = "all", std::string deny = "empty", std::string icon = {})
            : id(std::move(id)), allow(std::move(allow)), deny(std::move(deny)), icon(std::move(icon))
        {
        }
        std::string id;
        std::string allow;
        std::string deny;
        std::string icon; // address without extension; default: the server's /img/<id>
    };

    // A picture of the sample catalogue (tools/sample-catalogue).
    static std::string picture(const std::string& file)
    {
        std::ifstream in(std::string(SPIDER_SOURCE_DIR) + "/tools/sample-catalogue/img/" + file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    static std::vector<Entry> apps(int count, int first = 1)
    {
        std::vector<Entry> out;
        for (int i = first; i < first + count; ++i)
            out.push_back({"com.velmora.app" + std::to_string(i)});
        return out;
    }

    // Serves the catalogue; pictures that are not listed in broken answer a real PNG.
    void serve(const std::vector<Entry>& entries, const std::string& deny = "empty", int rate = 100,
               const std::vector<std::string>& broken = {})
    {
        int icons = 0;
        auto image = [&](const std::string& name, std::string file = {}) {
            const bool bad = std::find(broken.begin(), broken.end(), name) != broken.end();
            // broken is matched against the route's name, so an icon is listed there by its entry
            // id. A broken picture still answers 200, so only its content gives it away.
            m_server.setRoute("/img/" + name + ".png",
                              {200, bad ? "not a picture" : picture(file.empty() ? name + ".png" : file), m_delay});
            // The address goes out without ".png", because the client adds the extension given to
            // moreset.
            return m_server.url("/img/" + name);
        };
        auto iconFile = [&icons] {
            char file[16];
            // Runs from icon01.png to icon20.png and starts over: the 21st call has icons at 20,
            // and 20 % 20 + 1 is 1 again.
            std::snprintf(file, sizeof file, "icon%02d.png", icons++ % 20 + 1);
            return std::string(file);
        };
        Json::Value main;
        main["APPS"][kOwnApp] = "cards";
        // No category is called "none" below, so this app leads to no document.
        main["APPS"]["com.velmora.other"] = "none";
        main["CATEGORYS"]["cards"] = m_server.url("/moregame/cards.json");
        // The first line is a comment, so the load also depends on a reader that accepts comments
        // in JSON.
        m_server.setRoute("/moregame/main.json", {200, "// the catalogue\n" + main.toStyledString(), m_delay});

        Json::Value category;
        category["DENY_APPID"] = deny;
        category["RATE"] = rate;
        category["BG_IMG_URL_ROW"] = image("bg_row");
        category["BG_IMG_URL_COL"] = image("bg_col");
        category["GOTIT_IMG_URL"] = image("gotit");
        category["ICONBACK_IMG_URL"] = image("iconback");
        category["MORE_IMG_URL"] = image("more");
        category["START_IMG_URL"] = image("start");
        category["X_IMG_URL"] = image("x");
        // Typed as an array so that no entries gives [] and not null.
        Json::Value list(Json::arrayValue);
        for (const Entry& e : entries) {
            Json::Value item;
            item["AOS_PACKAGE"] = e.id;
            item["AOS_ALLOW_CONTRY_CODE"] = e.allow;
            item["AOS_DENY_CONTRY_CODE"] = e.deny;
            // Differs from the Android id, so a test can tell which field was read.
            item["iOS_APPID"] = "id" + e.id;
            // An entry with its own address gets no route here and uses up no icon file; the test
            // sets that route itself.
            item["IMG_URL"] = e.icon.empty() ? image(e.id, iconFile()) : e.icon;
            list.append(item);
        }
        category["PACKAGE"] = list;
        m_server.setRoute("/moregame/cards.json", {200, category.toStyledString(), m_delay});
    }
    // How long the server takes over each answer of the next serve(), in milliseconds.
    int m_delay = 0;

    void moreset(const std::string& country = "us", int flag = 0, int seconds = 10)
    {
        // An empty country is sent as "-" to keep its place among the words of the command.
        run({"moreset AOS_PACKAGE png " + (country.empty() ? std::string("-") : country) + " " + kOwnApp + " x 1 " +
             std::to_string(flag)});
        settleNetwork(seconds);
    }

    static MoreManager* more() { return MoreManager::getInstance(); }

    static std::vector<std::string> listedIds()
    {
        std::vector<std::string> out;
        for (const auto& icon : more()->m_aIconList)
            out.push_back(icon.appId);
        return out;
    }

    std::string data(const std::string& name) const { return (m_dir / "data" / name).string(); }

    // Hits on picture and icon addresses.
    int pictureHits(const std::vector<Entry>& entries) const
    {
        // Leaves out bg_row, so a first load in the column layout with 14 default entries gives 6
        // + 14 = 20.
        int hits = 0;
        for (const char* name : {"bg_col", "gotit", "iconback", "more", "start", "x"})
            hits += m_server.hits(std::string("/img/") + name + ".png");
        for (const Entry& e : entries)
            hits += m_server.hits("/img/" + e.id + ".png");
        return hits;
    }
};
