/*
 * Covers how quads are batched into commands, how colours are packed, and the order in which
 * registered passes draw. For the last, each pass writes its name to a shared journal as it draws,
 * so the order can be read back.
 */
#include "engine/graphics/DrawList.h"

#include "engine/graphics/RenderPass.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace {

constexpr Vec2 Corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
constexpr Vec2 Uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};

class Pass : public RenderPass {
public:
    Pass(int order, std::string& journal, char name) : order(order), journal(journal), name(name) {}
    int DrawOrder() const override { return order; }
    void Draw(DrawList& list) override {
        journal += name;
        list.AddQuad(nullptr, Corners, Uvs, 0xFFFFFFFF);
    }

private:
    int order;
    std::string& journal;
    char name;
};

} // namespace

TEST(DrawList, BatchesWhatSharesATextureAndAClip) {
    const TexturePtr texture = Texture::Make(Image(2, 2));
    DrawList list;
    list.AddQuad(texture, Corners, Uvs, 0xFFFFFFFF);
    list.AddQuad(texture, Corners, Uvs, 0xFFFFFFFF);
    list.SetClip(ClipRect{.Width = 10, .Height = 10});
    list.AddQuad(texture, Corners, Uvs, 0xFFFFFFFF);
    list.AddQuad(nullptr, Corners, Uvs, 0xFFFFFFFF);

    ASSERT_EQ(list.Commands().size(), 3);
    EXPECT_EQ(list.Commands()[0].IndexCount, 12);
    // Two quads of six indices share command 0, the clipped quad fills command 1 from index 12,
    // and the untextured one starts command 2 at 18.
    EXPECT_EQ(list.Commands()[2].FirstIndex, 18);
    // Indices count vertices over the whole list, so the second quad starts at vertex 4.
    EXPECT_EQ(list.Indices()[6], 4);

    DrawList same = list;
    EXPECT_EQ(same, list);
    same.AddQuad(nullptr, Corners, Uvs, 0xFFFFFFFF);
    EXPECT_NE(same, list);
}

TEST(DrawList, PacksColoursWithAlphaMultipliedIn) {
    // Red is the lowest byte and alpha the highest; 0.5 rounds up to 0x80.
    EXPECT_EQ(PackPremultiplied({1, 0.5f, 0, 1}), 0xFF0080FF);
    EXPECT_EQ(PackPremultiplied({1, 1, 1, 0.5f}), 0x80808080);
    // Channels outside 0 to 1 are clamped after all: 2 becomes 0xFF and -1 becomes 0.
    EXPECT_EQ(PackPremultiplied({2, -1, 0, 1}), 0xFF0000FF);
}

TEST(RenderPasses, DrawByOrderThenByArrival) {
    std::string journal;
    Pass late(2, journal, 'c');
    Pass early(1, journal, 'a');
    Pass alsoEarly(1, journal, 'b');
    Connection lateJoined = Graphics::AddPass(late);
    const Connection earlyJoined = Graphics::AddPass(early);
    const Connection alsoEarlyJoined = Graphics::AddPass(alsoEarly);

    // The three quads share the null texture and merge into one command.
    EXPECT_EQ(Graphics::Render().Commands().size(), 1);
    EXPECT_EQ(journal, "abc");

    lateJoined.Disconnect();
    EXPECT_EQ(Graphics::Render().Indices().size(), 12);
}
