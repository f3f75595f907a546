/*
 * Draws pictures, plain quads and triangle lists with OpenGL ES 2. Corners become vertices in
 * drawable pixels, gathered in one batch that goes out when the texture, blend mode or clip
 * changes or the frame ends. beginFrame must succeed first, since the drawing calls do nothing
 * while m_inFrame is false. Pictures are uploaded on first use, into shared atlas pages or
 * textures of their own, and their slots are kept by texture id until textureGone or the loss of
 * the context. Members such as m_boundTexture and m_appliedBlend mirror GL's state, so code that
 * changes that state must update them too.
 */
#include "engine/gles/GlesRenderer.h"

#include "engine/BarTiling.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <dlfcn.h>

namespace engine {

namespace {

// OpenGL ES 3 state a host may leave set and an ES 2 renderer would not know of. The library links only ES 2,
// so the few calls needed are looked up by name, and made only on an ES 3 context.
constexpr GLenum kRasterizerDiscard = 0x8C89;
constexpr GLenum kPixelUnpackBuffer = 0x88EC;
constexpr GLenum kUnpackRowLength = 0x0CF2, kUnpackSkipRows = 0x0CF3, kUnpackSkipPixels = 0x0CF4;
constexpr GLenum kUnpackImageHeight = 0x806E, kUnpackSkipImages = 0x806D;

// A pointer stays null when the lookup finds no such function, so callers test it first.
struct Es3Calls {
    void (*bindVertexArray)(GLuint) = nullptr;
    void (*bindSampler)(GLuint, GLuint) = nullptr;
};

// The lookup runs on the first call and its result serves the later ones.
const Es3Calls& es3Calls()
{
    static const Es3Calls calls = [] {
        Es3Calls found;
        found.bindVertexArray = reinterpret_cast<void (*)(GLuint)>(dlsym(RTLD_DEFAULT, "glBindVertexArray"));
        found.bindSampler = reinterpret_cast<void (*)(GLuint, GLuint)>(dlsym(RTLD_DEFAULT, "glBindSampler"));
        return found;
    }();
    return calls;
}

// Reads the major version at index 10: "OpenGL ES 3.2" gives true, "OpenGL ES 2.0" false. A null
// string, as GL returns without a current context, counts as false.
bool isEs3Context()
{
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version && std::strncmp(version, "OpenGL ES ", 10) == 0 && version[10] >= '3' && version[10] <= '9';
}

// Leaves early on ES 2, where the enums below are unknown and would raise GL errors.
void resetEs3State()
{
    if (!isEs3Context())
        return;
    const Es3Calls& calls = es3Calls();
    // The attribute pointers below go into the default vertex array; a sampler object would override the
    // textures' own filtering; a bound unpack buffer would make uploads read from it.
    if (calls.bindVertexArray)
        calls.bindVertexArray(0);
    if (calls.bindSampler)
        calls.bindSampler(0, 0);
    glDisable(kRasterizerDiscard);
    glBindBuffer(kPixelUnpackBuffer, 0);
    // Leftover values would make uploads skip pixels or step through the rows with the wrong
    // stride.
    for (GLenum unpack : {kUnpackRowLength, kUnpackSkipRows, kUnpackSkipPixels, kUnpackImageHeight, kUnpackSkipImages})
        glPixelStorei(unpack, 0);
}

// From this many pixels per design unit on, pictures come from the double-resolution set when it has them.
constexpr int kAtlasGutter = 2;
constexpr int kWhiteSide = 4;

// Takes positions in drawable pixels with y running down from the top. With an 800-pixel width
// u_scale.x is 0.0025, so x = 0 lands on -1, 400 on 0 and 800 on 1; y = 0 lands on +1, the top
// edge.
const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform vec2 u_scale;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position.x * u_scale.x - 1.0, 1.0 - a_position.y * u_scale.y, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

// Atlas coordinates need more than mediump's 11 bits to land on the right texel of a 1024-pixel page.
const char* const kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// Returns 0 after logging GL's message when the source does not compile; otherwise the caller owns
// the shader.
GLuint compile(GLenum kind, const char* source)
{
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[512] = {};
        glGetShaderInfoLog(shader, sizeof text, nullptr, text);
        logf("GLES shader does not compile: %s", text);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Equal to within a thousandth of a pixel, which absorbs float error from the corner transforms.
bool same(float a, float b) { return std::fabs(a - b) < 1e-3f; }

// An upright rectangle's edges snapped to whole pixels: pieces that meet (a nine-slice frame's parts) share
// their edge instead of each rounding on its own and leaving a seam.
void snapUpright(float x[4], float y[4])
{
    // Corners: bottom-left, bottom-right, top-right, top-left.
    if (!same(y[0], y[1]) || !same(y[3], y[2]) || !same(x[0], x[3]) || !same(x[1], x[2]))
        return;
    // Two pieces that meet at x = 100.4 both take 100, so no gap or overlap is left. Rotated or
    // skewed quads returned above and keep their exact corners.
    const float left = std::round(x[0]), right = std::round(x[1]);
    const float bottom = std::round(y[0]), top = std::round(y[3]);
    x[0] = x[3] = left;
    x[1] = x[2] = right;
    y[0] = y[1] = bottom;
    y[2] = y[3] = top;
}
} // namespace

// Registration is what brings textureGone here, so slots are dropped along with their textures.
GlesRenderer::GlesRenderer(Size designSize) : m_designSize(designSize) { Texture::addListener(this); }

// Only unregisters. GL objects are deleted by releaseGlObjects, which has to be called earlier,
// while the context is current.
GlesRenderer::~GlesRenderer() { Texture::removeListener(this); }

// Builds the program on first use, when a context is current. A failure is remembered until
// contextLost, so a broken shader is not compiled and logged again each frame.
bool GlesRenderer::ensureProgram()
{
    if (m_program)
        return true;
    if (m_programFailed)
        return false;
    GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vertex || !fragment) {
        m_programFailed = true;
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // An attached shader is only marked here; GL frees it together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        logf("GLES program does not link");
        glDeleteProgram(program);
        m_programFailed = true;
        return false;
    }
    // Set only after a successful link, so a nonzero m_program can be used as it is.
    m_program = program;
    m_positionAttribute = glGetAttribLocation(program, "a_position");
    m_texCoordAttribute = glGetAttribLocation(program, "a_texCoord");
    m_colorAttribute = glGetAttribLocation(program, "a_color");
    m_scaleUniform = glGetUniformLocation(program, "u_scale");
    glUseProgram(program);
    // The program keeps this uniform, so texture unit 0 need not be set again each frame.
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
    glGenBuffers(1, &m_buffer);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_maxTextureSize);
    return true;
}

// Returns false, with m_inFrame left false, when the drawable has no area or the program cannot be
// built; drawing calls are then ignored until a later frame begins.
bool GlesRenderer::beginFrame(int outputWidth, int outputHeight, Color4B clearColor)
{
    m_frame = FrameStats();
    m_batch.clear();
    // Zero matches no real texture, so the first flush binds its own whatever the host left bound.
    m_batchTexture = m_boundTexture = m_drawnTexture = 0;
    m_clips.clear();
    // Has to agree with the blend function set further down, because flush changes it only when
    // the two modes differ.
    m_blend = m_appliedBlend = BlendMode::Alpha;
    m_inFrame = false;
    if (outputWidth <= 0 || outputHeight <= 0 || !ensureProgram())
        return false;
    m_outputWidth = outputWidth;
    m_outputHeight = outputHeight;
    m_viewport = WindowGeometry(m_designSize).viewport(outputWidth, outputHeight);
    // Drawable pixels per design unit: a viewport 1600 wide for a design 800 wide gives 2.
    m_scale = float(m_viewport.width) / m_designSize.width;

    // The host's GL view may have left any state behind: set all that drawing depends on.
    glViewport(0, 0, outputWidth, outputHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_DITHER);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    glDisable(GL_SAMPLE_COVERAGE);
    // glClear obeys the colour mask and the scissor, so both are reset before it to reach the
    // whole drawable.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Also comes before the clear, which GL ignores while rasterizer discard is on.
    resetEs3State();
    glClearColor(clearColor.r / 255.0f, clearColor.g / 255.0f, clearColor.b / 255.0f, clearColor.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(m_program);
    glUniform2f(m_scaleUniform, 2.0f / float(outputWidth), 2.0f / float(outputHeight));
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    glEnableVertexAttribArray(GLuint(m_positionAttribute));
    glEnableVertexAttribArray(GLuint(m_texCoordAttribute));
    glEnableVertexAttribArray(GLuint(m_colorAttribute));
    // The pointers are offsets into the buffer bound above. flush refills that same buffer, so
    // they hold for the whole frame.
    glVertexAttribPointer(GLuint(m_positionAttribute), 2, GL_FLOAT, GL_FALSE, sizeof(GlVertex),
                          reinterpret_cast<const void*>(offsetof(GlVertex, x)));
    glVertexAttribPointer(GLuint(m_texCoordAttribute), 2, GL_FLOAT, GL_FALSE, sizeof(GlVertex),
                          reinterpret_cast<const void*>(offsetof(GlVertex, u)));
    // Normalized, so a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(GLuint(m_colorAttribute), 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GlVertex),
                          reinterpret_cast<const void*>(offsetof(GlVertex, r)));
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Straight alpha, as the pictures are stored; the drawable's alpha gathers coverage as the software one does.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Must precede applyClip, which does nothing outside a frame.
    m_inFrame = true;
    applyClip();
    return true;
}

// Fills the space beside the viewport with the scene's bar picture, and only if there is space at
// the sides. Call it with no clip pushed, as applyClip prefers the top of the clip stack to the
// whole drawable.
void GlesRenderer::drawSceneBars()
{
    const Director& director = Director::getInstance();
    if (!m_inFrame || m_viewport.x <= 0 || m_scale <= 0 || !director.runningSceneShowsBars())
        return;
    RefPtr<Texture> picture = TextureCache::getInstance().addImage(director.getBarPicture());
    if (!picture)
        return;
    // Makes viewportClip return the whole drawable. applyClip first sends what was batched, so the
    // scene's own pieces keep their narrower scissor.
    m_drawingBars = true;
    applyClip();
    // The drawable's rectangle in world units, where y runs upwards. With an 800 x 600 design,
    // scale 2, a viewport at x = 200, y = 0 and a 2000 x 1200 drawable, top is 600 and the
    // rectangle starts at (-100, 0) and measures 1000 x 600.
    const float top = m_designSize.height + float(m_viewport.y) / m_scale;
    const Rect output(-float(m_viewport.x) / m_scale, top - float(m_outputHeight) / m_scale,
                      float(m_outputWidth) / m_scale, float(m_outputHeight) / m_scale);
    const Size pixels(float(picture->getPixelsWide()), float(picture->getPixelsHigh()));
    for (const BarTiling::Tile& t : BarTiling::tiles(m_designSize, output, director.getBarTile(), pixels, true))
        drawTexture(*picture, t.source, t.corners, Color4B(255, 255, 255, 255));
    m_drawingBars = false;
    applyClip();
}

void GlesRenderer::endFrame()
{
    // Must come before m_inFrame is cleared, since flush throws the batch away outside a frame.
    flush();
    m_inFrame = false;
    // Keeps the finished frame's counts, as beginFrame starts m_frame again from zero.
    m_last = m_frame;
}

// Forgets the GL names without deleting them: they died with the context, and the same numbers may
// name other objects in a new one. With the slots gone, failed ones included, each picture is
// uploaded again when next drawn.
void GlesRenderer::contextLost()
{
    m_slots.clear();
    m_pages.clear();
    m_batch.clear();
    m_program = m_buffer = 0;
    m_batchTexture = m_boundTexture = 0;
    m_programFailed = false;
    m_maxTextureSize = 0;
    m_inFrame = false;
}

// Needs the context to be current.
void GlesRenderer::releaseGlObjects()
{
    for (auto& [id, slot] : m_slots) {
        // Atlas slots carry their page's name, which is deleted once, with the page.
        if (slot.page < 0 && slot.name)
            glDeleteTextures(1, &slot.name);
    }
    for (Page& page : m_pages)
        glDeleteTextures(1, &page.name);
    if (m_buffer)
        glDeleteBuffers(1, &m_buffer);
    if (m_program)
        glDeleteProgram(m_program);
    contextLost();
}

// Counts four bytes per pixel: a picture of its own at 300 x 200 adds 240000. A page counts in
// full however little of it is in use.
size_t GlesRenderer::textureBytes() const
{
    size_t bytes = m_pages.size() * size_t(kAtlasPageSide) * kAtlasPageSide * 4;
    for (const auto& [id, slot] : m_slots) {
        if (slot.page < 0 && slot.name)
            bytes += size_t(slot.width) * size_t(slot.height) * 4;
    }
    return bytes;
}

// Finds the picture's place in GL, uploading it the first time. A failed slot stays in the map, so
// the picture is neither tried nor logged again until textureGone or contextLost removes it;
// callers get null and draw nothing.
const GlesRenderer::Slot* GlesRenderer::slotFor(Texture& texture)
{
    auto found = m_slots.find(texture.getId());
    if (found != m_slots.end())
        return found->second.failed ? nullptr : &found->second;
    Slot& slot = m_slots[texture.getId()];
    const Image* image = texture.getImage();
    if (!image || image->empty()) {
        slot.failed = true;
        return nullptr;
    }
    slot.width = image->width();
    slot.height = image->height();
    if (slot.width > m_maxTextureSize || slot.height > m_maxTextureSize) {
        logf("picture %s is %d x %d, more than GL's %d: not drawn", texture.getName().c_str(), slot.width,
             slot.height, m_maxTextureSize);
        slot.failed = true;
        return nullptr;
    }
    // No flush: an upload only writes where nothing batched reads (a page is emptied only in textureGone, which
    // sends the batch first), and the batch's texture is bound again when it goes out.
    const bool small = !texture.getPath().empty() && slot.width <= kAtlasPieceLimit && slot.height <= kAtlasPieceLimit;
    // Pictures without a path, or over kAtlasPieceLimit on either side, get a texture of their
    // own.
    bool placed = small ? uploadToAtlas(*image, slot) : uploadOwn(*image, slot);
    if (!placed) {
        slot.failed = true;
        return nullptr;
    }
    ++m_frame.uploads;
    return &slot;
}

// A new texture, bound, filtered linearly and clamped at its edges.
GLuint GlesRenderer::newTexture()
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Uploads bind textures in the middle of a frame; recording it lets flush see that its own
    // must be bound again.
    m_boundTexture = name;
    // No mipmaps are ever uploaded, and GL's default minifying filter would need them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // ES 2 samples textures whose sides are not powers of two only when they are clamped.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}

bool GlesRenderer::uploadOwn(const Image& image, Slot& slot)
{
    slot.name = newTexture();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width(), image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels());
    if (glGetError() == GL_OUT_OF_MEMORY) {
        glDeleteTextures(1, &slot.name);
        slot.name = 0;
        logf("GLES out of memory for a %d x %d picture", image.width(), image.height());
        return false;
    }
    // Page -1 marks a texture owned by this slot alone, to be deleted with it; the coordinates
    // below span all of it.
    slot.page = -1;
    slot.u0 = slot.v0 = 0;
    slot.du = slot.dv = 1;
    return true;
}

// Adds an empty atlas page and returns its index. The pixels start undefined; each piece writes
// its own area and gutter when it is placed.
int GlesRenderer::newPage()
{
    Page page;
    page.name = newTexture();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kAtlasPageSide, kAtlasPageSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    page.packer = std::make_unique<AtlasPacker>(kAtlasPageSide, kAtlasGutter);
    placeWhite(page);
    // May move the other pages in memory, so slots hold an index and callers take a Page reference
    // only afterwards.
    m_pages.push_back(std::move(page));
    return int(m_pages.size()) - 1;
}

// Puts a small white block on an empty page, so plain colours can be drawn from the same texture
// as pictures. It must be redone after each clear of the packer. It is not counted in page.pieces,
// or that count would never fall to zero.
void GlesRenderer::placeWhite(Page& page)
{
    AtlasPacker::Spot spot;
    page.packer->place(kWhiteSide, kWhiteSide, spot);
    // The gutter round it is white too, so filtering anywhere near its centre reads white.
    const int side = kWhiteSide + 2 * kAtlasGutter;
    std::vector<uint8_t> white(size_t(side) * side * 4, 255);
    glBindTexture(GL_TEXTURE_2D, page.name);
    m_boundTexture = page.name;
    glTexSubImage2D(GL_TEXTURE_2D, 0, spot.x - kAtlasGutter, spot.y - kAtlasGutter, side, side, GL_RGBA,
                    GL_UNSIGNED_BYTE, white.data());
    // Points at the centre of the block: with spot.x at 2, that is 4 texels in, or 4 /
    // kAtlasPageSide.
    page.whiteU = (float(spot.x) + kWhiteSide / 2.0f) / kAtlasPageSide;
    page.whiteV = (float(spot.y) + kWhiteSide / 2.0f) / kAtlasPageSide;
}

// Takes the first page with room, then a new page, and falls back to a separate texture when even
// an empty page cannot hold the piece with its gutter.
bool GlesRenderer::uploadToAtlas(const Image& image, Slot& slot)
{
    AtlasPacker::Spot spot;
    int index = -1;
    for (size_t i = 0; i < m_pages.size() && index < 0; ++i) {
        if (m_pages[i].packer->place(image.width(), image.height(), spot))
            index = int(i);
    }
    if (index < 0) {
        index = newPage();
        if (!m_pages[size_t(index)].packer->place(image.width(), image.height(), spot))
            return uploadOwn(image, slot);
    }
    Page& page = m_pages[size_t(index)];
    // The piece with its edge pixels repeated into the gutter: filtering at the edge reads the edge, not a
    // neighbour.
    const int w = image.width(), h = image.height(), g = kAtlasGutter;
    const int pw = w + 2 * g, ph = h + 2 * g;
    std::vector<uint8_t> padded(size_t(pw) * ph * 4);
    for (int y = 0; y < ph; ++y) {
        // Clamping repeats the edge rows. With a gutter of 2 and h = 10, padded rows 0 to 2 read
        // source row 0 and rows 11 to 13 read row 9.
        const uint8_t* source = image.row(std::clamp(y - g, 0, h - 1));
        uint8_t* out = padded.data() + size_t(y) * pw * 4;
        for (int x = 0; x < g; ++x) {
            // The left gutter repeats the row's first pixel, the right gutter its last.
            std::memcpy(out + size_t(x) * 4, source, 4);
            std::memcpy(out + size_t(g + w + x) * 4, source + size_t(w - 1) * 4, 4);
        }
        std::memcpy(out + size_t(g) * 4, source, size_t(w) * 4);
    }
    glBindTexture(GL_TEXTURE_2D, page.name);
    m_boundTexture = page.name;
    glTexSubImage2D(GL_TEXTURE_2D, 0, spot.x - g, spot.y - g, pw, ph, GL_RGBA, GL_UNSIGNED_BYTE, padded.data());
    // Balanced by the decrement in textureGone; the page is emptied when the count returns to
    // zero.
    ++page.pieces;
    slot.name = page.name;
    slot.page = index;
    // These describe the piece without its gutter, so 0..1 across the picture never lands in the
    // padding.
    slot.u0 = float(spot.x) / kAtlasPageSide;
    slot.v0 = float(spot.y) / kAtlasPageSide;
    slot.du = float(w) / kAtlasPageSide;
    slot.dv = float(h) / kAtlasPageSide;
    return true;
}

// Drops the slot of a texture that is going away. Room on an atlas page is not given back piece by
// piece, only when the last piece on it has gone.
void GlesRenderer::textureGone(Texture* texture)
{
    auto found = m_slots.find(texture->getId());
    if (found == m_slots.end())
        return;
    // A copy, because erasing the entry destroys the original.
    const Slot slot = found->second;
    m_slots.erase(found);
    if (slot.failed || !slot.name)
        return;
    // What is batched may still read it.
    flush();
    if (slot.page < 0) {
        glDeleteTextures(1, &slot.name);
        // GL unbinds a deleted texture and may hand its name out again; a stale value here would
        // make flush skip a bind it needs.
        if (m_boundTexture == slot.name)
            m_boundTexture = 0;
        return;
    }
    Page& page = m_pages[size_t(slot.page)];
    if (--page.pieces == 0) {
        // Nothing on it is used any more: the whole page is free again (its pixels are written over).
        page.packer->clear();
        placeWhite(page);
    }
}

// Call before adding vertices: a batch has one texture, so what is waiting for another goes out
// first. The bind itself is left to flush.
void GlesRenderer::use(GLuint texture)
{
    if (texture != m_batchTexture)
        flush();
    m_batchTexture = texture;
}

// Gives the coordinates of a white texel and leaves m_batchTexture on the page that holds it. Call
// it before adding vertices, as it may flush.
void GlesRenderer::whiteTexel(float& u, float& v)
{
    // Plain colour from the white texel of the page being drawn, so it joins the batch; else from page 0.
    for (const Page& page : m_pages) {
        if (page.name == m_batchTexture) {
            u = page.whiteU;
            v = page.whiteV;
            return;
        }
    }
    if (m_pages.empty()) {
        flush();
        newPage();
    }
    use(m_pages[0].name);
    u = m_pages[0].whiteU;
    v = m_pages[0].whiteV;
}

// Sends the batch as one draw call, first bringing GL's texture and blend function in line with
// what the batch was gathered for.
void GlesRenderer::flush()
{
    if (m_batch.empty())
        return;
    // Outside a frame the GL state is not ours, so the vertices are dropped.
    if (!m_inFrame) {
        m_batch.clear();
        return;
    }
    if (m_boundTexture != m_batchTexture) {
        glBindTexture(GL_TEXTURE_2D, m_batchTexture);
        m_boundTexture = m_batchTexture;
    }
    // Compared with the last texture drawn, not the last bound, so binds made for uploads do not
    // count as switches.
    if (m_batchTexture != m_drawnTexture) {
        ++m_frame.textureSwitches;
        m_drawnTexture = m_batchTexture;
    }
    if (m_appliedBlend != m_blend) {
        // Adds the colour weighted by its alpha and leaves the drawable's alpha as it was.
        if (m_blend == BlendMode::Additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        m_appliedBlend = m_blend;
    }
    // Replaces the buffer's whole store, so the driver need not wait for earlier draws that still
    // read the old one.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_batch.size() * sizeof(GlVertex)), m_batch.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(m_batch.size()));
    ++m_frame.drawCalls;
    m_frame.vertices += int(m_batch.size());
    m_batch.clear();
}

// World y runs up and pixel y runs down. With the viewport at (100, 0), scale 2 and a design
// height of 600, world (10, 590) becomes pixel (120, 20).
void GlesRenderer::toPixels(Vec2 world, float& x, float& y) const
{
    x = float(m_viewport.x) + world.x * m_scale;
    y = float(m_viewport.y) + (m_designSize.height - world.y) * m_scale;
}

void GlesRenderer::drawTexture(Texture& texture, const Rect& sourcePixels, const Vec2 corners[4], Color4B color)
{
    if (!m_inFrame || color.a == 0 || texture.getPixelsWide() == 0 || texture.getPixelsHigh() == 0)
        return;
    // The same picture at twice the pixels, drawn over the same corners.
    Rect doubled = sourcePixels;
    const float enlarged = steadyEnlargement(m_steadyScale, sourcePixels, corners);
    // The RefPtr holds the sharper picture for the length of the draw. It is drawn with its own
    // source rectangle, doubled, but the same corners.
    if (RefPtr<Texture> sharper = TextureCache::getInstance().sharperSource(texture, m_scale, doubled, enlarged)) {
        drawPicture(*sharper, doubled, corners, color);
        return;
    }
    drawPicture(texture, sourcePixels, corners, color);
}

void GlesRenderer::drawPicture(Texture& texture, const Rect& sourcePixels, const Vec2 corners[4], Color4B color)
{
    const Slot* slot = slotFor(texture);
    if (!slot)
        return;
    use(slot->name);
    const float w = float(slot->width), h = float(slot->height);
    // Maps source pixels into the slot's share of its texture. For a picture 100 wide with u0 =
    // 0.25 and du = 0.1, source x from 50 to 100 becomes u from 0.3 to 0.35.
    const float u0 = slot->u0 + sourcePixels.minX() / w * slot->du, u1 = slot->u0 + sourcePixels.maxX() / w * slot->du;
    const float v0 = slot->v0 + sourcePixels.minY() / h * slot->dv, v1 = slot->v0 + sourcePixels.maxY() / h * slot->dv;
    // Corners: bottom-left, bottom-right, top-right, top-left; texture rows run downwards from the top row.
    const float u[4] = {u0, u1, u1, u0}, v[4] = {v1, v1, v0, v0};
    float x[4], y[4];
    for (int i = 0; i < 4; ++i)
        toPixels(corners[i], x[i], y[i]);
    snapUpright(x, y);
    // Two triangles that share the diagonal from bottom-left to top-right.
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    for (int i : kQuad)
        m_batch.push_back(GlVertex{x[i], y[i], u[i], v[i], color.r, color.g, color.b, color.a});
}

// Every corner samples the same white texel, and white times the vertex colour is that colour, so
// plain quads need no shader of their own and can join a batch of atlas pictures.
void GlesRenderer::drawSolid(const Vec2 corners[4], Color4B color)
{
    if (!m_inFrame || color.a == 0)
        return;
    float u, v;
    whiteTexel(u, v);
    float x[4], y[4];
    for (int i = 0; i < 4; ++i)
        toPixels(corners[i], x[i], y[i]);
    snapUpright(x, y);
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    for (int i : kQuad)
        m_batch.push_back(GlVertex{x[i], y[i], u, v, color.r, color.g, color.b, color.a});
}

// Draws a plain triangle list, coloured per vertex and textured if a texture is given. Positions
// are not snapped to whole pixels, unlike those of quads.
void GlesRenderer::drawTriangles(Texture* texture, const std::vector<Vertex>& vertices)
{
    if (!m_inFrame || vertices.size() < 3)
        return;
    const Slot* slot = nullptr;
    float whiteU = 0, whiteV = 0;
    if (texture) {
        if (!(slot = slotFor(*texture)))
            return;
        use(slot->name);
    } else {
        whiteTexel(whiteU, whiteV);
    }
    // Leaves out an incomplete last triangle: 8 vertices draw as 6.
    const size_t count = vertices.size() - vertices.size() % 3;
    for (size_t i = 0; i < count; ++i) {
        const Vertex& in = vertices[i];
        GlVertex out;
        toPixels(in.position, out.x, out.y);
        // Texture coordinates run 0..1 over the picture and are mapped into its slot. On an atlas
        // page, values well outside that range would read other pieces.
        out.u = slot ? slot->u0 + in.texCoord.x * slot->du : whiteU;
        out.v = slot ? slot->v0 + in.texCoord.y * slot->dv : whiteV;
        out.r = in.color.r;
        out.g = in.color.g;
        out.b = in.color.b;
        out.a = in.color.a;
        m_batch.push_back(out);
    }
}

// Narrows drawing to a world rectangle until the matching popClip. The result is stored in
// drawable pixels, already cut to the clip outside it, so a nested clip can only shrink the area.
void GlesRenderer::pushClip(const Rect& worldRect)
{
    float x0, y0, x1, y1;
    toPixels({worldRect.minX(), worldRect.maxY()}, x0, y0);
    toPixels({worldRect.maxX(), worldRect.minY()}, x1, y1);
    // Rounds outwards so partly covered pixels stay visible: x from 10.3 to 20.2 becomes 10 to 21,
    // a width of 11.
    PixelRect rect{int(std::floor(x0)), int(std::floor(y0)), 0, 0};
    rect.w = std::max(0, int(std::ceil(x1)) - rect.x);
    rect.h = std::max(0, int(std::ceil(y1)) - rect.y);
    const PixelRect outer = m_clips.empty() ? viewportClip() : m_clips.back();
    const int left = std::max(rect.x, outer.x), top = std::max(rect.y, outer.y);
    const int right = std::min(rect.x + rect.w, outer.x + outer.w), bottom = std::min(rect.y + rect.h, outer.y + outer.h);
    // Rectangles that do not meet give a zero size, and the scissor then lets nothing through.
    m_clips.push_back({left, top, std::max(0, right - left), std::max(0, bottom - top)});
    applyClip();
}

void GlesRenderer::popClip()
{
    if (!m_clips.empty())
        m_clips.pop_back();
    applyClip();
}

// Sets the scissor from the top of the clip stack, or from viewportClip when the stack is empty.
void GlesRenderer::applyClip()
{
    if (!m_inFrame)
        return;
    // Vertices already batched belong to the old scissor, so they go out before it changes.
    flush();
    const PixelRect outer = viewportClip();
    const bool bars = outer.w < m_outputWidth || outer.h < m_outputHeight;
    if (m_clips.empty() && !bars) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // Nothing of the scene spills into the bars (cards flying in from off the table, say).
    const PixelRect r = m_clips.empty() ? outer : m_clips.back();
    // For a drawable 1200 high, a clip at y = 100 and 300 high starts at GL row 800.
    glEnable(GL_SCISSOR_TEST);
    // GL counts rows from the bottom of the drawable.
    glScissor(r.x, m_outputHeight - (r.y + r.h), r.w, r.h);
}

// The setting outlasts the frame. Made between frames it is only stored, and the applyClip in
// beginFrame puts it to use.
void GlesRenderer::setFillsOutput(bool fills)
{
    if (fills == m_fillsOutput)
        return;
    m_fillsOutput = fills;
    applyClip();
}

GlesRenderer::PixelRect GlesRenderer::viewportClip() const
{
    if (m_drawingBars)
        return {0, 0, m_outputWidth, m_outputHeight};
    // A scene that fills the surface reaches its sides; above and below a taller one stay bars.
    if (m_fillsOutput)
        return {0, m_viewport.y, m_outputWidth, m_viewport.height};
    return {m_viewport.x, m_viewport.y, m_viewport.width, m_viewport.height};
}

void GlesRenderer::setBlendMode(BlendMode mode)
{
    if (mode == m_blend)
        return;
    // Sends what was gathered under the old mode. GL's blend function changes only at the next
    // flush that has vertices, so switching there and back without drawing costs no GL call.
    flush();
    m_blend = mode;
}

} // namespace engine
