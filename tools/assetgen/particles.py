"""The star-dust burst shown where a star lands on the stage result: a short gravity-emitter plist."""
import os

TEXTURE = "effect/stardust.png"

# (key, kind, value); kinds: real, integer, string
STARDUST = [
    ("maxParticles", "integer", 60),
    ("duration", "real", 0.2),
    ("emissionRate", "real", 300.0),
    ("emitterType", "integer", 0),
    ("particleLifespan", "real", 0.7),
    ("particleLifespanVariance", "real", 0.3),
    ("angle", "real", 90.0),
    ("angleVariance", "real", 180.0),
    ("speed", "real", 170.0),
    ("speedVariance", "real", 70.0),
    ("gravityx", "real", 0.0),
    ("gravityy", "real", -260.0),
    ("radialAcceleration", "real", 0.0),
    ("radialAccelVariance", "real", 0.0),
    ("tangentialAcceleration", "real", 0.0),
    ("tangentialAccelVariance", "real", 0.0),
    ("sourcePositionx", "real", 0.0),
    ("sourcePositiony", "real", 0.0),
    ("sourcePositionVariancex", "real", 18.0),
    ("sourcePositionVariancey", "real", 18.0),
    ("startParticleSize", "real", 22.0),
    ("startParticleSizeVariance", "real", 10.0),
    ("finishParticleSize", "real", 4.0),
    ("finishParticleSizeVariance", "real", 2.0),
    ("rotationStart", "real", 0.0),
    ("rotationStartVariance", "real", 180.0),
    ("rotationEnd", "real", 0.0),
    ("rotationEndVariance", "real", 180.0),
    ("startColorRed", "real", 1.0),
    ("startColorGreen", "real", 0.9),
    ("startColorBlue", "real", 0.45),
    ("startColorAlpha", "real", 1.0),
    ("startColorVarianceRed", "real", 0.0),
    ("startColorVarianceGreen", "real", 0.1),
    ("startColorVarianceBlue", "real", 0.3),
    ("startColorVarianceAlpha", "real", 0.0),
    ("finishColorRed", "real", 1.0),
    ("finishColorGreen", "real", 0.75),
    ("finishColorBlue", "real", 0.2),
    ("finishColorAlpha", "real", 0.0),
    ("finishColorVarianceRed", "real", 0.0),
    ("finishColorVarianceGreen", "real", 0.0),
    ("finishColorVarianceBlue", "real", 0.0),
    ("finishColorVarianceAlpha", "real", 0.0),
    ("blendFuncSource", "integer", 770),
    ("blendFuncDestination", "integer", 1),
    ("textureFileName", "string", TEXTURE),
]


def _value(kind, v):
    if kind == "real":
        return "<real>%s</real>" % repr(float(v))
    if kind == "integer":
        return "<integer>%d</integer>" % v
    return "<string>%s</string>" % v


def write(path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', "<dict>"]
    for key, kind, v in STARDUST:
        lines.append("\t<key>%s</key>" % key)
        lines.append("\t" + _value(kind, v))
    lines += ["</dict>", "</plist>", ""]
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(lines))
