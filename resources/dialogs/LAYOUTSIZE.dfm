object SizeAdjDlg: TSizeAdjDlg
  Left = 0
  Top = 0
  BorderStyle = bsDialog
  Caption = 'Size'
  ClientHeight = 165
  ClientWidth = 360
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
  object WidthGroup: TGroupBox
    Left = 8
    Top = 8
    Width = 168
    Height = 116
    Caption = 'Width'
    TabOrder = 0
    object Width0: TRadioButton
      Left = 10
      Top = 20
      Width = 150
      Height = 17
      Caption = '&No change'
      Checked = True
      TabOrder = 0
      TabStop = True
      Tag = 0
      OnClick = ModeClick
    end
    object Width1: TRadioButton
      Left = 10
      Top = 42
      Width = 150
      Height = 17
      Caption = '&Shrink to smallest'
      TabOrder = 1
      Tag = 1
      OnClick = ModeClick
    end
    object Width2: TRadioButton
      Left = 10
      Top = 64
      Width = 150
      Height = 17
      Caption = '&Grow to largest'
      TabOrder = 2
      Tag = 2
      OnClick = ModeClick
    end
    object WidthValueBtn: TRadioButton
      Left = 10
      Top = 86
      Width = 70
      Height = 17
      Caption = '&Width'
      TabOrder = 3
      Tag = 3
      OnClick = ModeClick
    end
    object WidthEdit: TEdit
      Left = 84
      Top = 84
      Width = 70
      Height = 21
      TabOrder = 4
      OnKeyDown = WidthEditKeyDown
    end
  end
  object HeightGroup: TGroupBox
    Left = 184
    Top = 8
    Width = 168
    Height = 116
    Caption = 'Height'
    TabOrder = 1
    object Height0: TRadioButton
      Left = 10
      Top = 20
      Width = 150
      Height = 17
      Caption = 'No &change'
      Checked = True
      TabOrder = 0
      TabStop = True
      Tag = 0
      OnClick = ModeClick
    end
    object Height1: TRadioButton
      Left = 10
      Top = 42
      Width = 150
      Height = 17
      Caption = 'Shrin&k to smallest'
      TabOrder = 1
      Tag = 1
      OnClick = ModeClick
    end
    object Height2: TRadioButton
      Left = 10
      Top = 64
      Width = 150
      Height = 17
      Caption = 'Grow to &largest'
      TabOrder = 2
      Tag = 2
      OnClick = ModeClick
    end
    object HeightValueBtn: TRadioButton
      Left = 10
      Top = 86
      Width = 70
      Height = 17
      Caption = 'Wid&th'
      TabOrder = 3
      Tag = 3
      OnClick = ModeClick
    end
    object HeightEdit: TEdit
      Left = 84
      Top = 84
      Width = 70
      Height = 21
      TabOrder = 4
    end
  end
  object OKBtn: TButton
    Left = 194
    Top = 132
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    OnClick = OKBtnClick
    TabOrder = 10
  end
  object CancelBtn: TButton
    Left = 277
    Top = 132
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 11
  end
end
