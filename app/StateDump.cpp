/*
 * Builds a JSON snapshot of the running game and formats it as text. The snapshot gathers the
 * director's state, the records, the table, the host calls and the audio, then walks the scene's
 * nodes from the root down. Nothing is kept between calls, so each dump shows the moment it was
 * built.
 */
#include "app/StateDump.h"

#include "app/TableDump.h"

#include "engine/AudioPlayer.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "host/BridgeDump.h"
#include "records/ControlDump.h"

namespace app {

namespace {

// Text fields stay strings; fields marked as numbers become a boolean for "true" or "false" and a
// double otherwise, so "3" becomes 3.0. The marked text must start with a number, since std::stod
// throws when it finds none.
Json::Value numberOrText(const engine::Node::DumpField& field)
{
    if (!field.isNumber)
        return field.text;
    if (field.text == "true" || field.text == "false")
        return field.text == "true";
    return Json::Value(std::stod(field.text));
}

} // namespace

Json::Value StateDump::nodeTree(const engine::Node& node)
{
    Json::Value out(Json::objectValue);
    out["type"] = node.typeName();
    out["tag"] = node.getTag();
    out["z"] = node.getLocalZOrder();
    out["visible"] = node.isVisible();
    out["opacity"] = node.getOpacity();
    Json::Value color(Json::arrayValue);
    color.append(node.getColor().r);
    color.append(node.getColor().g);
    color.append(node.getColor().b);
    out["color"] = color;
    engine::Rect box = node.getWorldBoundingBox();
    Json::Value jbox(Json::arrayValue);
    for (float v : {box.origin.x, box.origin.y, box.size.width, box.size.height})
        jbox.append(v);
    out["box"] = jbox;
    std::vector<engine::Node::DumpField> fields;
    node.dumpFields(fields);
    // A node's own field replaces a common one with the same key, because it is written later;
    // "children" is written last and so cannot be replaced.
    for (auto& field : fields)
        out[field.key] = numberOrText(field);
    Json::Value children(Json::arrayValue);
    for (auto& child : node.getChildren())
        children.append(nodeTree(*child));
    out["children"] = children;
    return out;
}

Json::Value StateDump::build()
{
    auto& director = engine::Director::getInstance();
    Json::Value dump(Json::objectValue);
    dump["time"] = director.getTotalTime();
    // May be null. The "scene" and "nodes" keys are then written as JSON null, so a reader finds
    // the same top-level keys either way. A scene without children has a null name but still a
    // node tree.
    auto* scene = director.getRunningScene();
    // The screen's name is its main layer's class: the scene's first child.
    if (scene && scene->getChildrenCount() > 0)
        dump["scene"] = scene->getChildren().front()->typeName();
    else
        dump["scene"] = Json::Value();
    dump["gameKind"] = records::controlGameKind();
    dump["table"] = tableDump();
    dump["control"] = records::controlDump();
    dump["bridge"] = host::bridgeDump();
    dump["host"] = host::hostCallsDump();

    auto& audio = engine::AudioPlayer::getInstance();
    Json::Value jaudio(Json::objectValue);
    jaudio["music"] = audio.currentMusic().empty() ? Json::Value() : Json::Value(audio.currentMusic());
    Json::Value effects(Json::arrayValue);
    for (auto& effect : audio.effectsPlayed())
        effects.append(effect);
    jaudio["effects"] = effects; // the last few; a script that needs older ones dumps earlier
    // The cast picks one of Json::Value's overloaded integer constructors, whatever type the
    // counter has.
    jaudio["effectCount"] = Json::UInt64(audio.effectCount());
    dump["audio"] = jaudio;
    dump["nodes"] = scene ? nodeTree(*scene) : Json::Value();
    const engine::Rect shown = director.getSurfaceRect();
    Json::Value surface(Json::objectValue);
    // Indexing a missing key creates a null member, and the first append turns it into an array.
    surface["pixels"].append(director.getSurfaceWidth());
    surface["pixels"].append(director.getSurfaceHeight());
    for (float v : {shown.origin.x, shown.origin.y, shown.size.width, shown.size.height})
        surface["shown"].append(v);
    surface["fills"] = director.runningSceneFillsSurface();
    dump["surface"] = surface;
    return dump;
}

std::string StateDump::toText(const Json::Value& value)
{
    // Json::Value keeps an object's members sorted by key, so the text does not follow the order
    // in which they were assigned.
    Json::StreamWriterBuilder builder;
    builder["indentation"] = " ";
    return Json::writeString(builder, value);
}

} // namespace app
