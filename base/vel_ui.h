// The window-system wrappers of the programs' user interfaces: a wait cursor,
// fonts, brushes and cursors. There is no display, so they are inert: they
// keep their style numbers and answer as the window system would when it
// hands out nothing (null handles).
#pragma once

// Wait cursor: four animation frames changed every interval milliseconds.
// Nothing is shown.
class Espere {
 public:
  explicit Espere(unsigned intervalMs);
  ~Espere();
  void Cambia();
  void Termina();

 private:
  unsigned intervalo_;
};

// "Arial" font of a style and point size. Equal when style and size are.
class VelFnt {
 public:
  VelFnt(unsigned short style, short size);
  bool operator==(const VelFnt& o) const { return style_ == o.style_ && size_ == o.size_; }
  void* GethFnt() const { return handle_; }
  void SethFnt(void* h) { handle_ = h; }
  unsigned short GetFont() const { return style_; }
  void SetFont(unsigned short style) { style_ = style; }
  short GetSize() const { return size_; }
  void SetSize(short size) { size_ = size; }
  // Weight and angle the style asks for: styles 1, 4 and 5 weight 200 (0 the
  // default), style 4 turned 270 degrees.
  int Peso() const;
  int Angulo() const;

 private:
  void* handle_ = nullptr;
  unsigned short style_;
  short size_;
};

// Brush of a style: 1, 2, 3, 5 the light grey, grey, dark grey and black stock
// brushes; 6 to 13 solid colours; any other style the white stock brush,
// style 4. With a colour, styles above 13 are solid brushes of it and others
// the white stock brush. Equal when the styles are.
class VelBrsh {
 public:
  explicit VelBrsh(unsigned short style);
  VelBrsh(unsigned short style, unsigned long colour);
  bool operator==(const VelBrsh& o) const { return style_ == o.style_; }
  void* GethBr() const { return handle_; }
  void SethBr(void* h) { handle_ = h; }
  unsigned short GetBrush() const { return style_; }
  void SetBrush(unsigned short style) { style_ = style; }
  // The colour of a solid brush (0x00BBGGRR), 0 for stock brushes.
  unsigned long Color() const { return colour_; }

 private:
  void* handle_ = nullptr;
  unsigned short style_;
  unsigned long colour_ = 0;
};

// Cursor by id: 32501 to 32503 are asked from the application (which has
// none); any other id gives no cursor and id 0.
class VelCrsr {
 public:
  explicit VelCrsr(unsigned short id);
  bool operator==(const VelCrsr& o) const { return id_ == o.id_; }
  void* GethCrsr() const { return handle_; }
  void SethCrsr(void* h) { handle_ = h; }
  unsigned short GetCursor() const { return id_; }
  void SetCursor(unsigned short id) { id_ = id; }

 private:
  void* handle_ = nullptr;
  unsigned short id_;
};
