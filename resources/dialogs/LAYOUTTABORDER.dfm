object TabOrderDlg: TTabOrderDlg
  Left = 0
  Top = 0
  BorderStyle = bsDialog
  Caption = 'Edit Tab Order'
  ClientHeight = 296
  ClientWidth = 300
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  Position = poScreenCenter
  PixelsPerInch = 96
  TextHeight = 13
  object ListLabel: TLabel
    Left = 8
    Top = 8
    Width = 240
    Height = 13
    Caption = '&Controls listed in tab order:'
    FocusControl = ItemList
  end
  object ItemList: TListBox
    Left = 8
    Top = 26
    Width = 240
    Height = 226
    DragMode = dmAutomatic
    ItemHeight = 13
    TabOrder = 0
    OnDragDrop = ItemListDragDrop
    OnDragOver = ItemListDragOver
  end
  object UpBtn: TButton
    Left = 256
    Top = 100
    Width = 36
    Height = 25
    Caption = 'Up'
    Hint = 'Move up'
    TabOrder = 1
    OnClick = UpBtnClick
  end
  object DownBtn: TButton
    Left = 256
    Top = 132
    Width = 36
    Height = 25
    Caption = 'Down'
    Hint = 'Move down'
    TabOrder = 2
    OnClick = DownBtnClick
  end
  object OKBtn: TButton
    Left = 134
    Top = 262
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 3
  end
  object CancelBtn: TButton
    Left = 217
    Top = 262
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 4
  end
end
