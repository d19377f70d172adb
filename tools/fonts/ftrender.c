/* Renders lines of UTF-8 text with FreeType, for the font and sheet tools.
 *
 *   ftrender FONT PIXELS < lines
 *
 * For every input line it writes "W H MIXED\n" and then W*H bytes (0 or 255),
 * the line drawn from the pen origin at the top-left of the line box, the
 * baseline at the face's ascender. Glyphs are rendered in monochrome mode; the
 * same glyphs are also rendered anti-aliased and MIXED counts the pixels whose
 * coverage was neither 0 nor 255 or that differ from the monochrome result, so
 * a non-zero count means an outline that is off the pixel grid.
 * Characters without a glyph are listed on stderr as "missing U+XXXX". */
#include <ft2build.h>
#include FT_FREETYPE_H
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int decode(const unsigned char **p) {
  const unsigned char *s = *p;
  int c = s[0], n = 0;
  if (c < 0x80) n = 0;
  else if ((c & 0xE0) == 0xC0) { c &= 0x1F; n = 1; }
  else if ((c & 0xF0) == 0xE0) { c &= 0x0F; n = 2; }
  else { c &= 0x07; n = 3; }
  s++;
  while (n-- > 0 && (*s & 0xC0) == 0x80) c = (c << 6) | (*s++ & 0x3F);
  *p = s;
  return c;
}

int main(int argc, char **argv) {
  if (argc != 3) { fprintf(stderr, "usage: ftrender FONT PIXELS\n"); return 2; }
  FT_Library lib;
  FT_Face face;
  if (FT_Init_FreeType(&lib) || FT_New_Face(lib, argv[1], 0, &face)) {
    fprintf(stderr, "ftrender: cannot open %s\n", argv[1]);
    return 1;
  }
  int px = atoi(argv[2]);
  FT_Set_Pixel_Sizes(face, 0, px);
  int asc = (int)(face->size->metrics.ascender >> 6);
  int desc = (int)(-face->size->metrics.descender >> 6);
  char line[8192];
  while (fgets(line, sizeof line, stdin)) {
    line[strcspn(line, "\n")] = 0;
    int cps[4096], n = 0;
    const unsigned char *p = (const unsigned char *)line;
    while (*p && n < 4096) cps[n++] = decode(&p);
    int w = 0;
    for (int i = 0; i < n; i++) {
      FT_UInt gi = FT_Get_Char_Index(face, cps[i]);
      if (!gi) fprintf(stderr, "missing U+%04X\n", cps[i]);
      if (FT_Load_Glyph(face, gi, FT_LOAD_DEFAULT)) continue;
      w += (int)(face->glyph->advance.x >> 6);
    }
    int h = asc + desc;
    if (w == 0) w = 1;
    unsigned char *img = calloc((size_t)w * h, 1);
    long mixed = 0;
    int pen = 0;
    for (int i = 0; i < n; i++) {
      FT_UInt gi = FT_Get_Char_Index(face, cps[i]);
      for (int pass = 0; pass < 2; pass++) {
        FT_Int32 flags = pass == 0 ? (FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME)
                                   : (FT_LOAD_RENDER | FT_LOAD_NO_HINTING);
        if (FT_Load_Glyph(face, gi, flags)) continue;
        FT_GlyphSlot g = face->glyph;
        FT_Bitmap *b = &g->bitmap;
        for (unsigned y = 0; y < b->rows; y++)
          for (unsigned x = 0; x < b->width; x++) {
            int on;
            if (b->pixel_mode == FT_PIXEL_MODE_MONO)
              on = (b->buffer[y * b->pitch + x / 8] >> (7 - x % 8)) & 1 ? 255 : 0;
            else
              on = b->buffer[y * b->pitch + x];
            int X = pen + g->bitmap_left + (int)x, Y = asc - g->bitmap_top + (int)y;
            int inside = X >= 0 && X < w && Y >= 0 && Y < h;
            if (pass == 0) {
              if (inside && on) img[Y * w + X] = 255;
            } else {
              if (on != 0 && on != 255) mixed++;
              else if (inside && on != img[Y * w + X]) mixed++;
            }
          }
        if (pass == 1) pen += (int)(g->advance.x >> 6);
      }
    }
    printf("%d %d %ld\n", w, h, mixed);
    fwrite(img, 1, (size_t)w * h, stdout);
    fflush(stdout);
    free(img);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return 0;
}
