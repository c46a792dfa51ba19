#include "platform/render/GlProgram.h"

#include <vector>

namespace {
const char* Header(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                : "#version 330 core\n";
}

// Compiles the three parts of a shader's source as one text.
GLuint Compile(GLenum stage, const char* header, const char* defines, const char* body,
               std::string& log) {
    const GLuint shader = glCreateShader(stage);
    const char* const parts[] = {header, defines, body};
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
        glGetShaderInfoLog(shader, length, nullptr, buffer.data());
        log = buffer.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

bool GlProgram::Build(const char* name, const char* defines, const char* vertexBody,
                      const char* fragmentBody, bool gles, std::string& error) {
    std::string log;
    const GLuint vertex = Compile(GL_VERTEX_SHADER, Header(gles), defines, vertexBody, log);
    if (vertex == 0) {
        error = std::string("the ") + name + " vertex shader does not compile: " + log;
        return false;
    }
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, Header(gles), defines, fragmentBody, log);
    if (fragment == 0) {
        glDeleteShader(vertex);
        error = std::string("the ") + name + " fragment shader does not compile: " + log;
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
        glGetProgramInfoLog(program_, length, nullptr, buffer.data());
        error = std::string("the ") + name + " shaders do not link: " + buffer.data();
        Destroy();
        return false;
    }
    return true;
}

void GlProgram::Destroy() {
    if (program_ != 0) {
        glDeleteProgram(program_);
        program_ = 0;
    }
}

// Shaders stay inside the GLSL ES 3.00 subset: explicit attribute locations, no
// interface blocks, no desktop-only built-ins.
namespace gl_shaders {

// Shared by the lit and outline vertex shaders, spliced in as adjacent string literals.
// Normals go through the inverse transpose of the model's 3x3; for rotation times scale (every
// transform without shear) that is the model itself applied to n divided by the squared scales,
// which saves a matrix inverse per vertex.
#define NORMAL_TO_WORLD                                                            \
    "vec3 NormalToWorld(mat3 m, vec3 n) {\n"                                       \
    "    vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));\n" \
    "    return m * (n / max(scale2, vec3(1e-12)));\n"                             \
    "}\n"

// Meshes drawn instanced: each instance brings its model matrix, colour and emission. The light
// (one directional light over a soft ambient) is worked out per vertex rather than per pixel.
// Flat-shaded meshes, whose faces repeat their vertices with the face's normal, pass the result
// on flat (SHADING flat): the same colour as per-pixel lighting, with nothing to interpolate.
// Meshes with smooth normals interpolate it (SHADING empty).
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aEmission;
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uUnlit;
uniform vec3 uFogColor;
SHADING out vec4 vColor;
out vec3 vEyePosition;
)" NORMAL_TO_WORLD R"(void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 eye = uView * (model * vec4(aPosition, 1.0));
    vec3 rgb = aColor.rgb;
    if (uUnlit == 0) {
        vec3 normal = normalize(NormalToWorld(mat3(model), aNormal));
        float diffuse = max(dot(normal, -uLightDirection), 0.0);
        rgb *= uAmbient + uLightColor * diffuse;
    }
    vColor = vec4(rgb + aEmission.rgb, aColor.a);
#if FOG_MODE != 0
    // The fragment shader blends towards the fog as fog + (colour - fog) * visible.
    vColor.rgb -= uFogColor;
#endif
    vEyePosition = eye.xyz;
    gl_Position = uProjection * eye;
}
)";

// Fog by the distance from the eye, per pixel, one program per FOG_MODE so that no pixel pays for
// a mode it does not use: 0 none, 1 linear, 2 exponential, 3 exponential squared. uFogParams:
// (start, end, scale), scale being -density * log2(e) (exponential) or -density^2 * log2(e)
// (squared), so the squared fog needs no square root.
const char* const kLitFragment = R"(
SHADING in vec4 vColor;
in vec3 vEyePosition;
uniform vec3 uFogParams;
uniform vec3 uFogColor;
layout(location = 0) out vec4 fragColor;
void main() {
#if FOG_MODE == 0
    fragColor = vColor;
#else
#if FOG_MODE == 1
    float distance = length(vEyePosition);
    float span = uFogParams.y - uFogParams.x;
    float visible = span > 0.0 ? (uFogParams.y - distance) / span : (distance < uFogParams.y ? 1.0 : 0.0);
    visible = clamp(visible, 0.0, 1.0);
#elif FOG_MODE == 2
    float visible = exp2(uFogParams.z * length(vEyePosition));
#else
    float visible = exp2(uFogParams.z * dot(vEyePosition, vEyePosition));
#endif
    fragColor = vec4(uFogColor + vColor.rgb * visible, vColor.a);
#endif
}
)";

// The inverted hull: back faces pushed out along the smoothed normal by a width in pixels.
const char* const kOutlineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec3 aSmoothNormal;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aParams;
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec2 uViewport;
out vec4 vColor;
)" NORMAL_TO_WORLD R"(void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    mat4 viewProjection = uProjection * uView;
    vec4 clip = viewProjection * (model * vec4(aPosition, 1.0));
    vec3 worldNormal = NormalToWorld(mat3(model), aSmoothNormal);
    vec2 direction = (viewProjection * vec4(worldNormal, 0.0)).xy * uViewport;
    float length2 = dot(direction, direction);
    direction = length2 > 1e-12 ? direction * inversesqrt(length2) : vec2(0.0);
    clip.xy += direction * aParams.x * 2.0 / uViewport * clip.w;
    gl_Position = clip;
    vColor = aColor;
}
)";

const char* const kOutlineFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// The 2D layer: one quad per shape; the shape is cut out by a distance function in pixels.
// aShape = (kind, half width, half height, corner radius or stroke), aFill = (method, amount,
// origin, clockwise). Everything but the position within the quad is the same at its four
// corners, so it is passed flat.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec4 aFill;
uniform vec2 uViewport;
out vec2 vLocal;
out vec2 vUv;
flat out vec4 vColor;
flat out vec4 vShape;
flat out vec4 vFill;
void main() {
    vLocal = aLocal;
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vFill = aFill;
    gl_Position = vec4(aPosition / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One program per pair of kinds, SHAPES (0: rectangles and rounded ones, 1: ellipses and rings,
// 2: crosses and hands, 3: glyphs), with FILL (a fill cuts the shape) and TEXTURED (an image is
// sampled) switched on only where a command asks for them. A pair's two shapes differ by a step
// or two of their distance functions, so a pixel works out both and keeps its own kind's (the
// kind is vShape.x): the same coverage as a program per kind, for one program in place of two.
// Nothing is discarded: a pixel outside the shape blends in with no alpha.
const char* const kUiFragment = R"(
in vec2 vLocal;
in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vShape;
flat in vec4 vFill;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;

float boxDistance(vec2 p, vec2 b) {
    vec2 d = abs(p) - b;
    return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0);
}
float roundBoxDistance(vec2 p, vec2 b, float r) {
    return boxDistance(p, b - vec2(r)) - r;
}
float segmentDistance(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a;
    vec2 ba = b - a;
    float h = clamp(dot(pa, ba) / max(dot(ba, ba), 1e-6), 0.0, 1.0);
    return length(pa - ba * h);
}
// A hand pointing up, in a square from -1 to 1: finger, palm, curled fingers, thumb.
float handDistance(vec2 q) {
    float d = segmentDistance(q, vec2(-0.14, 0.0), vec2(-0.14, 0.8)) - 0.16;
    d = min(d, roundBoxDistance(q - vec2(0.06, -0.45), vec2(0.4, 0.4), 0.18));
    d = min(d, length(q - vec2(0.13, -0.02)) - 0.14);
    d = min(d, length(q - vec2(0.36, -0.08)) - 0.13);
    d = min(d, segmentDistance(q, vec2(-0.3, -0.5), vec2(-0.62, -0.12)) - 0.12);
    return d;
}

void main() {
    vec2 b = vShape.yz;
    vec2 p = vLocal;
    float shortSide = min(b.x, b.y);
    vec4 color = vColor;
#if TEXTURED
    color *= texture(uTexture, vUv);
#endif
    float coverage = 1.0;
    int kind = int(vShape.x + 0.5);
#if SHAPES == 0
    float rounded = clamp(0.5 - roundBoxDistance(p, b, min(vShape.w, shortSide)), 0.0, 1.0);
    coverage = kind == 1 ? rounded : 1.0;
#elif SHAPES == 1
    float ellipse = (length(p / b) - 1.0) * shortSide;
    float ring = abs(ellipse + vShape.w * 0.5) - vShape.w * 0.5;
    coverage = clamp(0.5 - (kind == 3 ? ring : ellipse), 0.0, 1.0);
#elif SHAPES == 2
    float arms = min(segmentDistance(p, -b, b), segmentDistance(p, vec2(-b.x, b.y), vec2(b.x, -b.y)));
    arms = max(arms - vShape.w * 0.5, boxDistance(p, b));
    float hand = handDistance(p / shortSide) * shortSide;
    coverage = clamp(0.5 - (kind == 4 ? arms : hand), 0.0, 1.0);
#elif SHAPES == 3
    float field = texture(uTexture, vUv).a;
    float width = max(fwidth(field), 1e-4) * 0.75;
    coverage = smoothstep(0.5 - width, 0.5 + width, field);
#endif
#if FILL
    int method = int(vFill.x + 0.5);
    int origin = int(vFill.z + 0.5);
    float amount = vFill.y;
    vec2 t = p / max(b, vec2(1e-6)) * 0.5 + 0.5;
    bool keep;
    if (method == 0) {
        keep = origin == 0 ? t.x <= amount : t.x >= 1.0 - amount;
    } else if (method == 1) {
        keep = origin == 0 ? t.y <= amount : t.y >= 1.0 - amount;
    } else {
        float start = origin == 0 ? -1.5707963 : (origin == 1 ? 0.0 : (origin == 2 ? 1.5707963 : 3.1415927));
        float angle = atan(p.y, p.x) - start;
        if (vFill.w > 0.5) {
            angle = -angle;
        }
        angle = mod(angle + 12.5663706, 6.2831853);
        keep = angle <= amount * 6.2831853;
    }
    if (!keep || amount <= 0.0) {
        coverage = 0.0;
    }
#endif
    color.a *= coverage;
    fragColor = color;
}
)";

#undef NORMAL_TO_WORLD

}  // namespace gl_shaders
