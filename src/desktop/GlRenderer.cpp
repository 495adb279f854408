/*
 * Draws a prepared frame as instanced triangles, one draw call for each batch that has instances.
 * The constructor builds the program, uploads the shapes' meshes and gives each batch a vertex
 * array that ties its shape's mesh to an instance buffer of its own. Draw then refills those
 * buffers from the frame's batches and draws them with the frame's camera and light. It clears
 * nothing itself, so ClearScreen has to come first in a frame. The destructor needs the OpenGL
 * context too, so the renderer must go before the window that owns it.
 */
#include "desktop/GlRenderer.h"

#include <cstddef>
#include <stdexcept>
#include <string>

// Has to stand before the GL headers: glext.h declares the newer functions as callable prototypes
// only when this is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include "desktop/Meshes.h"

namespace vantor {
namespace {

// The instance's rotation, centre and size make its shape's place; the normal turns with the
// rotation and bends with the inverse of the size.
const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iRotation;
layout(location = 3) in vec3 iPosition;
layout(location = 4) in vec3 iScale;
layout(location = 5) in vec4 iColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
vec3 Rotate(vec4 q, vec3 v) {
  vec3 t = 2.0 * cross(q.xyz, v);
  return v + q.w * t + cross(q.xyz, t);
}
void main() {
  vec3 world = iPosition + Rotate(iRotation, aPosition * iScale);
  vec3 safeScale = max(abs(iScale), vec3(1e-4)) * sign(iScale + vec3(1e-9));
  vNormal = Rotate(iRotation, aNormal / safeScale);
  vWorld = world;
  vColor = iColor;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* const kFragmentShader = R"(#version 330 core
precision mediump float;
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
uniform vec3 uTowardsLight;
uniform float uDaylight;
uniform vec3 uLightColor;
uniform int uSpecular;
uniform vec3 uEye;
uniform int uMaterial;
out vec4 fragColor;
void main() {
  if (uMaterial == 2) {
    fragColor = vec4(vColor.rgb, 1.0);
    return;
  }
  vec3 n = normalize(vNormal);
  vec3 toEye = normalize(uEye - vWorld);
  if (dot(n, toEye) < 0.0) n = -n;
  float diffuse = max(dot(n, uTowardsLight), 0.0);
  // Sky light from above, less from the ground below, and a weak fill from the side away from the
  // sun, so that walls in the sun's shadow keep their shape instead of going flat.
  vec3 away = normalize(vec3(-uTowardsLight.x, 0.0, -uTowardsLight.z) + vec3(0.0, 1e-4, 0.0));
  float fill = max(dot(n, away), 0.0);
  float sky = mix(0.16, 0.36, 0.5 + 0.5 * n.y);
  float ambient = (0.3 + 0.7 * uDaylight) * sky + 0.12;
  vec3 lit = vColor.rgb * (ambient + uDaylight * (0.55 * diffuse * uLightColor + 0.18 * fill));
  if (uMaterial == 1 && uSpecular != 0) {
    vec3 h = normalize(uTowardsLight + toEye);
    lit += uLightColor * (0.45 * uDaylight * pow(max(dot(n, h), 0.0), 32.0));
  }
  fragColor = vec4(lit, uMaterial == 3 ? vColor.a : 1.0);
}
)";

// Throws with the driver's log when a shader or the program failed its step.
template <class GetStatus, class GetLog>
void Check(GLuint object, GLenum status, GetStatus getStatus, GetLog getLog, const char* what) {
  GLint ok = 0;
  getStatus(object, status, &ok);
  if (ok) return;
  char log[1024] = {};
  getLog(object, sizeof log, nullptr, log);
  throw std::runtime_error(std::string("the scene's shaders ") + what + ": " + log);
}

GLuint Compile(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  Check(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, "do not compile");
  return shader;
}

const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

GlRenderer::GlRenderer() {
  GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // A shader still attached to a program is only marked here and goes with the program, so
  // program_ is all that has to be kept.
  glDeleteShader(vs);
  glDeleteShader(fs);
  Check(program_, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, "do not link");
  uViewProjection_ = glGetUniformLocation(program_, "uViewProjection");
  uTowardsLight_ = glGetUniformLocation(program_, "uTowardsLight");
  uDaylight_ = glGetUniformLocation(program_, "uDaylight");
  uLightColor_ = glGetUniformLocation(program_, "uLightColor");
  uSpecular_ = glGetUniformLocation(program_, "uSpecular");
  uEye_ = glGetUniformLocation(program_, "uEye");
  uMaterial_ = glGetUniformLocation(program_, "uMaterial");

  for (int s = 0; s < kVisualShapeCount; ++s) {
    const Mesh mesh = MakeMesh(static_cast<VisualShape>(s));
    ShapeMesh& m = meshes_[s];
    glGenBuffers(1, &m.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m.indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
    // The indices are 16 bits wide, so a mesh can address at most 65536 vertices;
    // GL_UNSIGNED_SHORT in Draw has to match.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint16_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    m.indexCount = static_cast<int32_t>(mesh.indices.size());
  }
  // One vertex array per batch: its shape's mesh and its own instance buffer.
  for (int i = 0; i < RenderFrame::kBatches; ++i) {
    BatchBuffers& b = batches_[i];
    // Batches are grouped by shape, kVisualMaterialCount in a row: with 4 materials, batch 6 would
    // use shape 6 / 4 = 1. Draw finds the index count by the same division.
    const ShapeMesh& m = meshes_[i / kVisualMaterialCount];
    glGenVertexArrays(1, &b.vertexArray);
    glBindVertexArray(b.vertexArray);
    // glVertexAttribPointer remembers the buffer bound at that moment, so the mesh is bound for
    // locations 0 and 1 and the instance buffer for 2 to 5.
    glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, normal)));
    // This binding is stored in the vertex array, which is why Draw binds no index buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
    glGenBuffers(1, &b.instanceBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, b.instanceBuffer);
    const struct {
      GLuint location;
      GLint size;
      size_t offset;
    } fields[] = {{2, 4, offsetof(RenderInstance, rotation)},
                  {3, 3, offsetof(RenderInstance, position)},
                  {4, 3, offsetof(RenderInstance, scale)},
                  {5, 4, offsetof(RenderInstance, color)}};
    for (const auto& f : fields) {
      glEnableVertexAttribArray(f.location);
      glVertexAttribPointer(f.location, f.size, GL_FLOAT, GL_FALSE, sizeof(RenderInstance), Offset(f.offset));
      // Steps once per instance instead of once per vertex.
      glVertexAttribDivisor(f.location, 1);
    }
  }
  glBindVertexArray(0);
}

GlRenderer::~GlRenderer() {
  for (BatchBuffers& b : batches_) {
    glDeleteBuffers(1, &b.instanceBuffer);
    glDeleteVertexArrays(1, &b.vertexArray);
  }
  for (ShapeMesh& m : meshes_) {
    glDeleteBuffers(1, &m.vertexBuffer);
    glDeleteBuffers(1, &m.indexBuffer);
  }
  glDeleteProgram(program_);
}

void GlRenderer::ClearScreen(int width, int height) {
  // glClear obeys the scissor test and the depth mask but not the viewport; a leftover scissor or
  // a closed mask would leave old pixels or depths behind.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  glClearColor(0, 0, 0, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::Draw(const RenderFrame& frame, int drawableHeight) {
  const Rect& vp = frame.view.viewport;
  const auto x = static_cast<GLint>(vp.x), w = static_cast<GLsizei>(vp.width), h = static_cast<GLsizei>(vp.height);
  // At drawableHeight 720, a viewport with y 20 and height 600 starts 720 - 20 - 600 = 100 pixels
  // from the bottom.
  const auto y = static_cast<GLint>(static_cast<float>(drawableHeight) - vp.y - vp.height);
  glViewport(x, y, w, h);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glUseProgram(program_);
  glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, frame.view.viewProjection);
  glUniform3f(uTowardsLight_, frame.view.towardsLight.x, frame.view.towardsLight.y, frame.view.towardsLight.z);
  glUniform1f(uDaylight_, frame.view.daylight);
  glUniform3f(uLightColor_, frame.view.lightColor.r, frame.view.lightColor.g, frame.view.lightColor.b);
  glUniform1i(uSpecular_, frame.view.specular ? 1 : 0);
  glUniform3f(uEye_, frame.view.eye.x, frame.view.eye.y, frame.view.eye.z);
  drawCalls_ = 0;
  for (bool translucent : {false, true}) {
    if (translucent) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      // Translucent surfaces are still tested against the opaque depths but do not hide one
      // another; they blend in batch order.
      glDepthMask(GL_FALSE);
    }
    for (int i = 0; i < RenderFrame::kBatches; ++i) {
      const RenderBatch& batch = frame.batches[i];
      if (batch.instances.empty() || (batch.material == VisualMaterial::Translucent) != translucent) continue;
      const BatchBuffers& b = batches_[i];
      glBindBuffer(GL_ARRAY_BUFFER, b.instanceBuffer);
      // New storage each time spares the driver waiting for a draw that still reads the old one.
      // The vertex array refers to the buffer by name, so a changed size needs no new attribute
      // setup.
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.instances.size() * sizeof(RenderInstance)),
                   batch.instances.data(), GL_STREAM_DRAW);
      glUniform1i(uMaterial_, static_cast<GLint>(batch.material));
      glBindVertexArray(b.vertexArray);
      glDrawElementsInstanced(GL_TRIANGLES, meshes_[i / kVisualMaterialCount].indexCount, GL_UNSIGNED_SHORT, nullptr,
                              static_cast<GLsizei>(batch.instances.size()));
      ++drawCalls_;
    }
  }
  glBindVertexArray(0);
  // The opaque pass sets neither depth writing nor blending, so both must be back like this before
  // the next Draw.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glUseProgram(0);
}

}  // namespace vantor
