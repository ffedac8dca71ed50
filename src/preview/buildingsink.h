// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <vector>

namespace hx {

enum class TextureFamily { None, BottomTop, Window, Roof };

// Where the building geometry goes: the GL renderer draws it, tests record it.
// Every face is one convex polygon; the normal comes once before the first vertex.
class BuildingSink
{
  public:
    virtual ~BuildingSink() = default;
    virtual void setColour(float r, float g, float b) = 0;
    // A slot of a texture family, or family None for plain colour.
    virtual void bindTexture(TextureFamily family, int slot) = 0;
    virtual void beginPolygon() = 0;
    virtual void normal(float x, float y, float z) = 0;
    // Texture coordinate (s, t), then the position.
    virtual void vertex(float s, float t, float x, float y, float z) = 0;
    virtual void endPolygon() = 0;
};

struct SinkCommand
{
    enum Kind { Colour, Texture, Begin, Normal, Vertex, End } kind;
    std::array<float, 5> values{};
    TextureFamily family = TextureFamily::None;
    int slot = -1;
};

// Keeps a frame's calls so a frame that fails half-way never reaches the screen.
class RecordingSink final : public BuildingSink
{
  public:
    void setColour(float r, float g, float b) override { push({SinkCommand::Colour, {r, g, b}}); }
    void bindTexture(TextureFamily family, int slot) override
    {
        m_commands.push_back(SinkCommand{SinkCommand::Texture, {}, family, slot});
    }
    void beginPolygon() override { push({SinkCommand::Begin}); }
    void normal(float x, float y, float z) override { push({SinkCommand::Normal, {x, y, z}}); }
    void vertex(float s, float t, float x, float y, float z) override
    {
        push({SinkCommand::Vertex, {s, t, x, y, z}});
    }
    void endPolygon() override { push({SinkCommand::End}); }

    const std::vector<SinkCommand>& commands() const { return m_commands; }
    void clear() { m_commands.clear(); }
    void replay(BuildingSink& to) const;

  private:
    void push(SinkCommand c) { m_commands.push_back(c); }
    std::vector<SinkCommand> m_commands;
};

} // namespace hx
