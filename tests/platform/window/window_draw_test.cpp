/*
 * Checks what the window draws by reading the pixels back. A test changes the fixture's yard,
 * calls frame(), which pumps events, steps the world and draws, and then samples or counts
 * colours, often against a picture taken before the change. window->stats() describes the latest
 * draw, so it has to be read before the next frame(). Image coordinates start at the top left,
 * while the canvas places its widgets from the bottom left. Tests about the 3D view or the
 * immediate interface mostly switch the canvas off, so that the button does not mix into the
 * counts.
 */
#include <set>

#include "platform/gui/gui.h"
#include "platform/physics/collider.h"
#include "platform/render/minimap_overlay.h"
#include "platform/render/outline.h"
#include "platform/render/post_process_layer.h"
#include "platform/render/quality_settings.h"
#include "platform/render/sprite_colors.h"
#include "window_fixture.h"

using namespace wy;
using namespace wy::test;

namespace {

// Counts the pixels close to a colour in a rectangle that includes x0 and y0 but not x1 and y1.
// Nothing is clamped, so the rectangle must lie inside the image.
int count_near(const std::vector<std::uint8_t>& img, int width, int x0, int y0, int x1, int y1, Pixel p, int tol = 12) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      // Four bytes a pixel, row by row from the top: at width 320, pixel (10, 2) starts at (2 *
      // 320 + 10) * 4 = 2600. The fourth byte is not compared.
      const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
      n += near({img[i], img[i + 1], img[i + 2]}, p, tol);
    }
  return n;
}

}  // namespace

// Issues its interface calls afresh whenever on_gui() runs, so nothing is kept between frames.
// Labels between begin and end of the scroll view are placed relative to it and cut to its
// rectangle, here from (10, 60) to (130, 100).
class GuiDrawer : public Component, public GuiListener {
  WY_COMPONENT(GuiDrawer)
 public:
  static void describe(TypeBuilder<GuiDrawer>&) {}
  void on_gui() override {
    Gui& gui = world().get<Gui>();
    gui.button({10, 10, 120, 40}, "Buy");
    // A scroll view 40 px high: the label below its bottom is cut away.
    gui.begin_scroll_view({10, 60, 120, 40}, {}, {0, 0, 100, 300});
    gui.label({0, 0, 100, 30}, "shown");
    // Lands at y 60 + 70 = 130, which is 30 px below the view's bottom edge at 100.
    gui.label({0, 70, 100, 30}, "hidden");
    gui.end_scroll_view();
  }
};

using WindowDraw = WindowWorld;

TEST_F(WindowDraw, TheWorldIsDrawnInColourWithTheHudOnTop) {
  const auto img = frame();
  std::set<int> colours;
  // Looks at one pixel in seven and packs its three channels into one number, so the set's size is
  // the count of distinct colours.
  for (size_t i = 0; i + 3 < img.size(); i += 4 * 7) colours.insert(img[i] << 16 | img[i + 1] << 8 | img[i + 2]);
  EXPECT_GT(colours.size(), 8u) << "one flat colour";
  // The red box sits in the middle of the view, lit.
  const Pixel mid = at(img, kW / 2, kH / 2);
  // Comparing red with green holds whatever the light's strength; the second check rules out a box
  // that is almost black.
  EXPECT_GT(mid.r, 2 * mid.g);
  EXPECT_GT(mid.r, 60);

  // The button's rectangle has its colour around its edge; the label inside holds text pixels.
  const Box b = button_box();
  // The image's colour {0.1, 0.8, 0.2} times 255, rounded.
  const Pixel green{26, 204, 51};
  EXPECT_TRUE(near(at(img, b.x0 + 3, b.y0 + 3), green)) << at(img, b.x0 + 3, b.y0 + 3).g;
  EXPECT_TRUE(near(at(img, b.x1 - 3, b.y1 - 3), green));
  // The points 3 px and 6 px outside the corner are compared with each other, because the world's
  // own colour there is not fixed. The wide tolerance allows for its shading.
  EXPECT_TRUE(near(at(img, b.x0 - 3, b.y0 - 3), at(img, b.x0 - 6, b.y0 - 6), 40)) << "outside is the world";
  EXPECT_GT(count_near(img, kW, b.x0, b.y0, b.x1, b.y1, {255, 255, 255}, 30), 20) << "no text drawn";
  EXPECT_EQ(window->stats().missing_glyphs, 0);
}

TEST_F(WindowDraw, TextOfEveryLanguageDrawsGlyphsAndUnknownCharactersAreCounted) {
  auto& l = *label_obj->get_component<Label>();
  const Box b = button_box();
  for (const char* text : {"Привет", "Ação", "Año"}) {
    l.text = text;
    const auto img = frame();
    // The count is for one draw and does not add up over frames, which is why it can be checked
    // inside the loop and be exactly 1 after the single unknown character below.
    EXPECT_EQ(window->stats().missing_glyphs, 0) << text;
    EXPECT_GT(count_near(img, kW, b.x0, b.y0, b.x1, b.y1, {255, 255, 255}, 30), 20) << text;
  }
  l.text = "\xEE\x80\x80";  // a private-use character no font draws
  frame();
  EXPECT_EQ(window->stats().missing_glyphs, 1);
}

TEST_F(WindowDraw, TextThatDoesNotFitStaysInsideItsRectangle) {
  auto& l = *label_obj->get_component<Label>();
  l.text = "a very long line of text that cannot fit";
  // Forty characters at size 30 cannot fit a button 80 px wide. Cutting or shrinking the text
  // would both pass; what is tested is that no white shows to the left of the button.
  l.fontSize = 30;
  const auto img = frame();
  const Box b = button_box();
  // Just left of the button the world shows, not white glyph pixels.
  EXPECT_EQ(count_near(img, kW, b.x0 - 40, b.y0, b.x0 - 1, b.y1, {255, 255, 255}, 30), 0);
}

TEST_F(WindowDraw, AHiddenCanvasDrawsNothing) {
  // Switching off the canvas must take the button and the label with it, though both are still
  // enabled themselves.
  canvas_obj->get_component<Canvas>()->set_enabled(false);
  const auto img = frame();
  const Box b = button_box();
  EXPECT_EQ(count_near(img, kW, b.x0, b.y0, b.x1, b.y1, {26, 204, 51}), 0);
  EXPECT_EQ(count_near(img, kW, b.x0, b.y0, b.x1, b.y1, {255, 255, 255}, 30), 0);
  EXPECT_EQ(window->stats().widgets, 0);
}

TEST_F(WindowDraw, AnOutlineShowsAroundItsObjectOnlyWhileOn) {
  auto& ghost = add_shape("Ghost", "box", {-1.8f, 0.6f, 0}, {0.8f, 0.8f, 0.8f}, {0.6f, 0.8f, 1, 0.35f});
  auto& outline = ghost.add_component<Outline>();
  outline.color = {1, 1, 0, 1};
  outline.width = 3;
  // Off before the first picture, so that the translucent box is in both pictures and the outline
  // is the one difference between them.
  outline.set_enabled(false);
  const auto off = frame();
  EXPECT_EQ(window->stats().outlines, 0);
  outline.set_enabled(true);
  const auto on = frame();
  EXPECT_EQ(window->stats().outlines, 1);
  EXPECT_NE(off, on);
  // Pure yellow appears nowhere else in the yard, so the whole image can be searched; the same
  // search finds nothing while the outline is off.
  EXPECT_GT(count_near(on, kW, 0, 0, kW, kH, {255, 255, 0}, 20), 30);
  EXPECT_EQ(count_near(off, kW, 0, 0, kW, kH, {255, 255, 0}, 20), 0);
}

TEST_F(WindowDraw, ResizingMovesAnAnchoredButtonWithItsAnchor) {
  // Draws once at the old size first, so the resize meets a window already in use.
  frame();
  window->resize(400, 300);
  const auto img = frame();
  ASSERT_EQ(window->width(), 400);
  ASSERT_EQ(img.size(), 400u * 300u * 4u);
  EXPECT_EQ(w.get<Input>().screen_width(), 400);
  // Must be taken after the resize, since it is worked out from the window's present size: 400 -
  // 10 gives the right edge at 390.
  const Box b = button_box();
  EXPECT_EQ(b.x1, 390);
  EXPECT_TRUE(near(at(img, b.x1 - 3, b.y1 - 3), {26, 204, 51}));
  EXPECT_TRUE(near(at(img, b.x0 + 3, b.y0 + 3), {26, 204, 51}));
}

TEST_F(WindowDraw, CulledLayersAndDisabledRenderersAreNotDrawn) {
  const auto before = frame();
  box->set_layer(8);
  w.find_component<Camera>()->hide_layer(8);
  const auto culled = frame();
  const Pixel mid = at(culled, kW / 2, kH / 2);
  EXPECT_LT(mid.r, 2 * mid.g) << "the red box still shows";
  // The layer is shown again first, so that the disabled renderer alone accounts for the missing
  // box. The two pictures must then match byte for byte.
  w.find_component<Camera>()->show_layer(8);
  box->get_component<Renderer>()->set_enabled(false);
  EXPECT_EQ(frame(), culled);
}

TEST_F(WindowDraw, ASpriteWithoutATextureDrawsAsItsFlatColourUnderTheImageColour) {
  auto& img = *button_obj->get_component<Image>();
  img.color = {1, 1, 1, 1};
  img.sprite = "button";
  // With a white image colour the sprite's own colour comes through unchanged: 0.2, 0.4 and 1.0
  // times 255 are 51, 102 and 255. A sprite without an entry falls back to the image colour,
  // white.
  w.get<SpriteColors>().set("button", {0.2f, 0.4f, 1.0f, 1});
  const auto img_px = frame();
  const Box b = button_box();
  EXPECT_TRUE(near(at(img_px, b.x0 + 3, b.y0 + 3), {51, 102, 255})) << at(img_px, b.x0 + 3, b.y0 + 3).b;
  img.sprite = "unlisted";
  const auto plain = frame();
  EXPECT_TRUE(near(at(plain, b.x0 + 3, b.y0 + 3), {255, 255, 255}));
}

TEST_F(WindowDraw, CamerasDrawInDepthOrderEachClearingUnlessItKeepsWhatIsBelow) {
  auto& map_obj = w.create_object("MapCam");
  map_obj.set_position({0, 30, 0});
  map_obj.set_rotation(euler(90, 0, 0));
  auto& map = map_obj.add_component<Camera>();
  // The lower depth is drawn first, so the map camera lies beneath the main one.
  map.depth = -1;
  map.backgroundColor = {1, 0, 1, 1};
  // Two cameras exist by now, and the test relies on this lookup returning the yard's own.
  auto& main = *w.find_component<Camera>();
  main.backgroundColor = {0, 0, 1, 1};
  canvas_obj->get_component<Canvas>()->set_enabled(false);
  auto img = frame();
  EXPECT_EQ(window->stats().cameras, 2);
  // Pixel (5, 5) is sky in the main view, so its colour tells which camera cleared last: blue for
  // the main one, magenta for the map.
  EXPECT_TRUE(near(at(img, 5, 5), {0, 0, 255})) << "the later camera clears what the earlier drew";
  main.clearsColor = false;
  img = frame();
  EXPECT_FALSE(near(at(img, 5, 5), {0, 0, 255})) << "kept: the map camera's view shows in the sky";
  // The expected red is the pixel's own value, so this tests only that green and blue are at most
  // 60, as on the red box.
  EXPECT_TRUE(near(at(img, kW / 2, kH / 2), {at(img, kW / 2, kH / 2).r, 0, 0}, 60)) << "the main view is drawn over it";
}

TEST_F(WindowDraw, StandInsShowThatTheMinimapAndPostProcessingAreOn) {
  canvas_obj->get_component<Canvas>()->set_enabled(false);
  const auto plain = frame();
  auto& map = w.create_object("Map").add_component<MinimapOverlay>();
  auto& post = w.create_object("Post").add_component<PostProcessLayer>();
  // One effect is on at a time, so a changed pixel can be put down to the right one.
  post.set_enabled(false);
  const auto with_map = frame();
  EXPECT_NE(at(with_map, kW - 30, 30), at(plain, kW - 30, 30)) << "the map's square in the top-right corner";
  // The left edge must stay as it was: the map covers its corner and not the rest of the view.
  EXPECT_EQ(at(with_map, 2, kH / 2), at(plain, 2, kH / 2));
  map.set_enabled(false);
  post.set_enabled(true);
  const auto with_post = frame();
  // The same left-edge point now gets darker, while the centre must keep its exact colour.
  EXPECT_LT(at(with_post, 2, kH / 2).g, at(plain, 2, kH / 2).g) << "the post-processing rim";
  EXPECT_EQ(at(with_post, kW / 2, kH / 2), at(plain, kW / 2, kH / 2));
}

TEST_F(WindowDraw, TheBoxCastsAShadowOnlyWhileTheQualitySettingsTurnShadowsOn) {
  canvas_obj->get_component<Canvas>()->set_enabled(false);
  w.get<QualitySettings>().shadows = ShadowMode::off;
  const auto off = frame();
  w.get<QualitySettings>().shadows = ShadowMode::all;
  const auto on = frame();
  // The sun shines from behind-left and above: the shadow falls on the ground in front-right.
  int darker = 0;
  for (int y = 0; y < kH; y += 2)
    for (int x = 0; x < kW; x += 2) darker += at(on, x, y).g + 20 < at(off, x, y).g;
  // One pixel in four is sampled, so more than 20 hits stand for a patch of roughly 80 pixels, too
  // many for a few stray edge pixels.
  EXPECT_GT(darker, 20);
  EXPECT_EQ(at(on, 5, 5), at(off, 5, 5)) << "the sky takes no shadow";
}

TEST_F(WindowDraw, CollidersAreDrawnOnlyWhenTheDebugFlagAsks) {
  canvas_obj->get_component<Canvas>()->set_enabled(false);
  auto& zone = w.create_object("Zone");
  zone.set_position({1.5f, 1, 0});
  const auto without = frame();
  zone.add_component<BoxCollider>().set_trigger(true);
  EXPECT_EQ(frame(), without) << "a collider alone draws nothing";
  // The collider option is given when the window is opened, so a new window is needed. The world
  // is kept, which makes its picture comparable with the earlier one.
  window.reset();
  WindowOptions o;
  o.width = kW;
  o.height = kH;
  o.vsync = false;
  o.show_colliders = true;
  std::string error;
  window = Window::open(o, error);
  ASSERT_TRUE(window) << error;
  EXPECT_NE(frame(), without);
}

TEST_F(WindowDraw, TheImmediateInterfaceDrawsItsLastRepaintOverTheCanvasesCutToItsClips) {
  canvas_obj->get_component<Canvas>()->set_enabled(false);
  const auto before = frame();
  w.create_object("Shop").add_component<GuiDrawer>();
  // This picture is dropped, so the one examined comes after the interface has already been
  // through a whole frame.
  frame();
  const auto img = frame();
  // The button (interface pixels from the top left): its panel and its text.
  const Pixel panel = at(img, 14, 14);
  EXPECT_NE(panel, at(before, 14, 14));
  const int button_area = 120 * 40;
  // The panel covers 4800 pixels and fewer than 4785 may have its colour, so at least 16 must
  // belong to the text.
  EXPECT_LT(count_near(img, kW, 10, 10, 130, 50, panel, 30), button_area - 15) << "no text on the button";
  // Inside the scroll view the first label shows; the one scrolled out of view does not.
  int changed_inside = 0, changed_below = 0;
  for (int y = 60; y < 90; ++y)
    for (int x = 10; x < 100; ++x) changed_inside += !near(at(img, x, y), at(before, x, y), 4);
  EXPECT_GT(changed_inside, 10) << "no first label";
  // Starts 2 px under the view's bottom edge and reaches past y 160, where the second label would
  // end if it were not cut.
  for (int y = 102; y < 170; ++y)
    for (int x = 10; x < 130; ++x) changed_below += !near(at(img, x, y), at(before, x, y), 4);
  EXPECT_EQ(changed_below, 0) << "drawn outside the view";
}
